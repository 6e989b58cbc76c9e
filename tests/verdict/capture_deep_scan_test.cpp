/*
 * Feeds small synthetic captures to capture_deep_scan and checks the parts it returns, plus
 * capture_vram_peak on its own. A flat capture is built first, then one series or context entry is
 * damaged or replaced, so a changed result can be traced to that edit. With fewer than 120 frame
 * times the whole result is null, while a missing secondary series makes just its own part report
 * not ok.
 */
#include "verdict/capture_deep_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::verdict {
namespace {

using base::Json;

// Builds frames of equal length: 10 ms each, 9.5 ms of it GPU and 4 ms CPU, so no frame stands out
// unless a test edits it.
Json capture_of(std::size_t frames) {
  Json ft = Json::array(), gb = Json::array(), cb = Json::array();
  for (std::size_t i = 0; i < frames; ++i) {
    ft.push_back(10.0);
    gb.push_back(9.5);
    cb.push_back(4.0);
  }
  return Json{{"ft", ft}, {"gb", gb}, {"cb", cb}};
}

TEST(CaptureDeepScan, NeedsOneHundredTwentyFrameTimes) {
  EXPECT_TRUE(capture_deep_scan(capture_of(119), false).is_null());
  for (const Json& broken : {Json(), Json{{"ft", "x"}}, Json{{"ft", Json::array({1, 2})}}})
    EXPECT_TRUE(capture_deep_scan(broken, false).is_null());

  Json capture = capture_of(120);
  // With gb gone and the other sections of the wrong type, the 120 frame times still earn a full
  // object; the key check below also fixes the order of its parts.
  capture.erase("gb");
  capture["sensors"] = 7;
  capture["events"] = "none";
  capture["context"] = Json::array();
  const Json deep = capture_deep_scan(capture, false);
  ASSERT_TRUE(deep.is_object());
  std::vector<std::string> keys;
  for (const auto& [key, value] : deep.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"bound", "stutter", "preset", "has_io"}));
  EXPECT_FALSE(deep["bound"]["ok"].get<bool>());
  EXPECT_EQ(deep["stutter"]["events"], 0);
  EXPECT_FALSE(deep["has_io"].get<bool>());
}

TEST(CaptureDeepScan, FramesWithoutANumberKeepTheirPlace) {
  Json capture = capture_of(130);
  for (int i = 0; i < 10; ++i) capture["ft"][i] = nullptr;
  // Index 129 must still match ft[129]. Had the ten nulls been dropped from ft alone, this frame
  // would have no partner. 1 / 120 is 0.83 %, reported as 0.8.
  capture["gb"][129] = 2.0;  // the last frame alone waits on neither part
  const Json bound = capture_deep_scan(capture, false)["bound"];
  ASSERT_TRUE(bound["ok"].get<bool>());
  EXPECT_EQ(bound["wait_pct"], 0.8);  // 1 of the 120 frames judged
}

TEST(CaptureDeepScan, PresetPartNeedsTheRecordedLetter) {
  Json capture = capture_of(150);
  EXPECT_EQ(capture_deep_scan(capture, true)["preset"],
            (Json{{"ok", false},
                  {"why",
                   "This capture doesn't include the DLSS preset it was recorded with (it's "
                   "from an older version, the card isn't NVIDIA RTX or the game wasn't "
                   "using DLSS)."}}));
  capture["context"] = Json{{"dlss_letter", ""}};
  EXPECT_FALSE(capture_deep_scan(capture, false)["preset"]["ok"].get<bool>());

  std::string asked;
  const PresetScan scan = [&](const CaptureSeries& series, std::string_view letter) {
    asked = letter;
    return Json{{"frames", series.ft.size()}};
  };
  capture["context"] = Json{{"dlss_letter", "KL"}};
  EXPECT_EQ(capture_deep_scan(capture, false, scan)["preset"], (Json{{"frames", 150}}));
  EXPECT_EQ(asked, "K");
  // This letter takes two bytes in UTF-8, so the first character has to be cut by code point, not
  // by byte.
  capture["context"] = Json{{"dlss_letter", "\u00e9x"}};
  capture_deep_scan(capture, false, scan);
  EXPECT_EQ(asked, "\u00e9");
  // A recorded letter without a scan callback gives null, unlike the not-ok object for a missing
  // letter.
  EXPECT_TRUE(capture_deep_scan(capture, false)["preset"].is_null());
}

TEST(CaptureDeepScan, VramPeakOnlyFromPlausibleReadings) {
  struct Case {
    std::vector<Json> vram_pct;
    std::optional<double> peak;
  };
  const Case cases[] = {
      {{50, 87.64, "full", 12}, 87.6},
      {{0, 0}, std::nullopt},
      {{101, 150}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    Json sensors = Json::array();
    for (const Json& v : c.vram_pct) sensors.push_back(Json{{"vram_pct", v}});
    EXPECT_EQ(capture_vram_peak(CaptureSeries::from_capture(Json{{"sensors", sensors}})), c.peak);
  }
}

TEST(CaptureDeepScan, HasIoWhenAnySampleCarriesTheGamesDiskNetworkOrMemory) {
  Json capture = capture_of(150);
  // A reading of 0 still counts: has_io depends on the number being there, not on its size.
  capture["sensors"] = Json::array({Json{{"t", 0}, {"cpu_temp", 60}}, Json{{"t", 1}, {"dl_mbs", 0}}});
  EXPECT_TRUE(capture_deep_scan(capture, false)["has_io"].get<bool>());
  capture["sensors"][1].erase("dl_mbs");
  capture["sensors"][1]["game_io"] = "fast";
  EXPECT_FALSE(capture_deep_scan(capture, false)["has_io"].get<bool>());
}

}  // namespace
}  // namespace vq::verdict
