/*
 * Builds EDID blocks byte by byte and checks what edid_summary reads from them, then checks the
 * monitor entry that monitor_item makes from such a summary. The builder's calls chain on one byte
 * vector, which a test takes out at the end. The monitor tests pass the summary as JSON instead,
 * so a failure there is not a parsing failure. The last test covers the text helpers for registry
 * ids and the Windows variable refresh setting.
 */
#include "hardware/monitor_capabilities.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/json.h"
#include "hardware/edid_summary.h"

namespace vq::hardware {
namespace {

using base::Json;
using Bytes = std::vector<std::uint8_t>;

// A base block with empty descriptors and no extension, to which the tests add what they show.
struct EdidBuilder {
  Bytes bytes = Bytes(128, 0x01);

  EdidBuilder() {
    // A descriptor starts with zero bytes, so a nonzero first byte keeps each 18-byte slot from
    // being read as a name or a range.
    for (std::size_t offset : {54, 72, 90, 108}) bytes[offset] = 0x11;  // timings, not descriptors
    bytes[126] = 0;
  }
  EdidBuilder& descriptor(int slot, std::uint8_t tag, const Bytes& body) {
    // Slots start at byte 54 and are 18 bytes long, so slot 1 starts at 72. The blanks pad a short
    // body and must be written before the zeros, the tag and the body, which take their place.
    const std::size_t at = 54 + 18 * static_cast<std::size_t>(slot);
    std::fill(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 18, 0x20);
    bytes[at] = bytes[at + 1] = bytes[at + 2] = 0;
    bytes[at + 3] = tag;
    for (std::size_t i = 0; i < body.size(); ++i) bytes[at + 4 + i] = body[i];
    return *this;
  }
  EdidBuilder& range(std::uint8_t flags, std::uint8_t vmin, std::uint8_t vmax) {
    return descriptor(0, 0xFD, {flags, vmin, vmax, 30, 160});
  }
  EdidBuilder& name(const std::string& text) {
    Bytes body{0};
    body.insert(body.end(), text.begin(), text.end());
    return descriptor(1, 0xFC, body);
  }
  // One CTA-861 extension holding the given data blocks.
  EdidBuilder& cta(const std::vector<Bytes>& blocks) {
    Bytes extension(128, 0);
    extension[0] = 0x02;
    extension[1] = 3;
    std::size_t at = 4;
    for (const Bytes& block : blocks) {
      std::copy(block.begin(), block.end(), extension.begin() + static_cast<long>(at));
      at += block.size();
    }
    // Byte 2 holds the offset where the data blocks end: with a single 8-byte block it is 4 + 8 =
    // 12. It is known once the loop has moved past the last block.
    extension[2] = static_cast<std::uint8_t>(at);
    bytes[126] = static_cast<std::uint8_t>(bytes[126] + 1);
    bytes.insert(bytes.end(), extension.begin(), extension.end());
    return *this;
  }
};

// The first byte of a data block packs its type in the top three bits and the length of the rest
// in the low five: 0x67 is type 3 with 7 bytes to follow. The last two bytes come out as the range
// 40 to 165.
const Bytes kFreeSync40To165{0x67, 0x1A, 0x00, 0x00, 0x01, 0x01, 40, 165};
const Bytes kHdmiForum{0x67, 0xD8, 0x5D, 0xC4, 0x01, 0x78, 0x80, 0x03};
const Bytes kHdrStatic{0xE3, 0x06, 0x05, 0x01};  // extended tag 6

TEST(EdidSummary, ReadsRangeNameAndTheCtaBlocksInTheOrderFound) {
  const Bytes edid = EdidBuilder()
                         .range(0x02, 48, 5)
                         .name("  MONITOR 27\n   ")
                         .cta({kHdrStatic, kFreeSync40To165, kHdmiForum})
                         .bytes;
  // Flag 0x02 adds 255 to the upper rate, so the stored 5 comes out as 260 while the lower rate
  // stays 48. The name ends at the line feed and loses the blanks around it.
  EXPECT_EQ(edid_summary(edid), Json({{"vmin", 48u},
                                      {"vmax", 260u},
                                      {"name", "MONITOR 27"},
                                      {"hdr", true},
                                      {"freesync", Json::array({40u, 165u})},
                                      {"hdmi_vrr", true}}));
}

TEST(EdidSummary, ShortOrOddInputGivesWhatItHolds) {
  const Bytes full = EdidBuilder().range(0x03, 1, 2).name("X").cta({kFreeSync40To165, kHdmiForum}).bytes;
  // 127 bytes are one short of a base block, so nothing is reported, not even the range that lies
  // whole within them.
  EXPECT_EQ(edid_summary(Bytes(full.begin(), full.begin() + 127)), Json::object());
  // Every cut of a full EDID is read without reading past its end.
  for (std::size_t size = 0; size <= full.size(); ++size)
    (void)edid_summary(Bytes(full.begin(), full.begin() + static_cast<long>(size)));
  // An extension count that promises more blocks than there are.
  Bytes lying = EdidBuilder().bytes;
  lying[126] = 255;
  EXPECT_EQ(edid_summary(lying), Json::object());
  // A name starting with a line feed, or only blanks, is empty; a byte above 0x7F is U+FFFD.
  EXPECT_EQ(edid_summary(EdidBuilder().name("\nABC").bytes)["name"], "");
  EXPECT_EQ(edid_summary(EdidBuilder().name("     ").bytes)["name"], "");
  EXPECT_EQ(edid_summary(EdidBuilder().name("A\xE9").bytes)["name"], "A\xEF\xBF\xBD");
  // A FreeSync block too short for its range is ignored.
  EXPECT_EQ(edid_summary(EdidBuilder().cta({{0x65, 0x1A, 0x00, 0x00, 0x01, 0x01}}).bytes), Json::object());
}

Json item_of(const Json& edid, const std::map<std::string, bool>& hdr = {}) {
  return monitor_item({"\\\\.\\DISPLAY1", true, "Generic PnP Monitor", edid}, hdr);
}

TEST(MonitorItem, VariableRefreshComesFromFreeSyncHdmiOrAWideEnoughRange) {
  struct Case {
    Json edid;
    bool vrr;
    Json range;
  };
  // 48–144 passes, while 50–79 is too narrow (79 / 50 is about 1.6) and 61–144 starts too high. A
  // FreeSync block is enough by itself and its range replaces the descriptor's. Zero bounds give
  // no range text, yet FreeSync with zeros still counts.
  const Case cases[] = {
      {{{"vmin", 48u}, {"vmax", 144u}}, true, "48–144 Hz"},
      {{{"vmin", 50u}, {"vmax", 79u}}, false, "50–79 Hz"},
      {{{"vmin", 61u}, {"vmax", 144u}}, false, "61–144 Hz"},
      {{{"vmin", 0u}, {"vmax", 144u}}, false, nullptr},
      {{{"vmin", 48u}, {"vmax", 144u}, {"freesync", Json::array({40u, 165u})}}, true, "40–165 Hz"},
      {{{"freesync", Json::array({0u, 0u})}}, true, nullptr},
      {{{"hdmi_vrr", true}}, true, nullptr},
      {Json::object(), false, nullptr},
  };
  for (const Case& c : cases) {
    const Json item = item_of(c.edid);
    EXPECT_EQ(item["vrr"], c.vrr) << base::json_compact(c.edid);
    EXPECT_EQ(item["vrr_range"], c.range) << base::json_compact(c.edid);
    ASSERT_EQ(item["tips"].size(), 1u);
    const std::string tip = item["tips"][0].get<std::string>();
    EXPECT_EQ(tip.starts_with("Soporta frecuencia variable"), c.vrr);
    if (c.vrr && c.range.is_null()) {
      EXPECT_NE(tip.find("(G-SYNC Compatible / FreeSync)"), std::string::npos);
    }
    if (c.vrr && c.range.is_string()) {
      EXPECT_NE(tip.find("(" + c.range.get<std::string>() + ")"), std::string::npos);
    }
  }
}

TEST(MonitorItem, KeysNameAndHdrState) {
  Json item = item_of({{"vmin", 48u}, {"vmax", 144u}, {"name", "VX2758"}, {"hdr", true}},
                      {{"\\\\.\\DISPLAY1", true}});
  std::vector<std::string> keys;
  for (const auto& [key, value] : item.items()) keys.push_back(key);
  // The object keeps insertion order, so this pins the order of the keys as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"device", "primary", "name", "vmin", "vmax", "hdr", "hdr_on",
                                            "vrr", "vrr_range", "tips"}));
  EXPECT_EQ(item["name"], "VX2758");
  ASSERT_EQ(item["tips"].size(), 2u);
  EXPECT_TRUE(item["tips"][1].get<std::string>().starts_with("El HDR de Windows está activado."));

  // An empty EDID name falls back to the name passed in with the device. The HDR state is looked
  // up by device, so one held for DISPLAY2 leaves DISPLAY1 with null.
  item = item_of({{"name", ""}}, {{"\\\\.\\DISPLAY2", true}});
  EXPECT_EQ(item["name"], "Generic PnP Monitor");
  EXPECT_EQ(item["hdr_on"], nullptr);
  EXPECT_EQ(
      item["tips"],
      Json::array(
          {"No se detectó frecuencia variable: deja V-Sync apagado y sin límite de FPS (o uno estable)."}));
  EXPECT_EQ(devices_reply({}, {}, false), Json({{"items", Json::array()}, {"windows_vrr", false}}));
}

TEST(MonitorItem, RegistryIdsAndTheWindowsSetting) {
  // The path is split at the # signs: its second and third parts are the two ids, and a name
  // without that shape gives nothing.
  EXPECT_EQ(monitor_registry_ids(
                "\\\\?\\DISPLAY#DELA0F3#5&1d2c3b4a&0&UID4352#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}"),
            (std::pair<std::string, std::string>{"DELA0F3", "5&1d2c3b4a&0&UID4352"}));
  EXPECT_EQ(monitor_registry_ids("MONITOR\\Default_Monitor"), std::nullopt);
  EXPECT_TRUE(windows_vrr_enabled("SwapEffectUpgradeEnable=1;VRROptimizeEnable=1;"));
  EXPECT_FALSE(windows_vrr_enabled("VRROptimizeEnable=0;"));
  EXPECT_FALSE(windows_vrr_enabled(""));
  EXPECT_FALSE(windows_vrr_enabled(std::nullopt));
}

}  // namespace
}  // namespace vq::hardware
