/*
 * Checks how session_context merges its sources into one JSON object: the analysis comes first,
 * then live values such as the GPU and game process, with the machine profile standing in when
 * there is no analysis. Each test fills SessionContextInputs and compares the resulting fields.
 * Values that are missing or unusable still appear, as null or as an empty value.
 */
#include "app/session_context.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace vq::app {
namespace {

using base::Json;

// The primary monitor is listed second, so a display that matches `res` shows that the primary
// flag was followed and not the position.
Json profile_with_resolution(std::string res) {
  return Json{{"cpu", Json{{"name", "Ryzen 7 7800X3D"}}},
              {"gpu", Json{{"name", "RTX 4070"}}},
              {"ram", Json{{"gb", 32}, {"type", "DDR5"}}},
              {"monitors", Json::array({Json{{"primary", false}, {"res", "1920×1080"}},
                                        Json{{"primary", true}, {"res", std::move(res)}}})}};
}

TEST(SessionContext, WithoutAnAnalysisTheMachineProfileStandsIn) {
  SessionContextInputs inputs;
  inputs.machine_profile = profile_with_resolution("2560 × 1440");
  const Json context = session_context(inputs);
  EXPECT_EQ(context["cpu"], "Ryzen 7 7800X3D");
  EXPECT_EQ(context["gpu"], "RTX 4070");
  EXPECT_EQ(context["display"], (Json{{"w", 2560}, {"h", 1440}}));
  // Memory details the profile lacks become explicit nulls, not missing keys.
  EXPECT_EQ(context["ram"], (Json{{"gb", 32}, {"type", "DDR5"}, {"speed", nullptr}, {"modules", nullptr}}));
  EXPECT_EQ(context["game_settings"], Json::object());
  EXPECT_EQ(context["game_config_file"], "");
  EXPECT_TRUE(context["driver"].is_null());

  // A plain letter x, a height that is no number and a third part each leave the display null;
  // only two numbers around the × sign count.
  for (const char* res : {"2560x1440", "2560×abc", "1×2×3"}) {
    inputs.machine_profile = profile_with_resolution(res);
    EXPECT_TRUE(session_context(inputs)["display"].is_null()) << res;
  }
  // A failed collection is no stand-in for the analysis, but its memory still counts.
  inputs.machine_profile["error"] = "falló";
  const Json failed = session_context(inputs);
  EXPECT_TRUE(failed["cpu"].is_null());
  EXPECT_EQ(failed["ram"]["gb"], 32);
}

TEST(SessionContext, TheAnalysisInfoComesFirstAndEmptyValuesFallBack) {
  SessionContextInputs inputs;
  inputs.analysis_info = Json{{"cpu", "i7"},
                              {"gpu_name", ""},
                              {"fps_caps", Json::array()},
                              {"gamecfg", Json{{"path", "C:\\Users\\a\\players\\options.4.cod25.cst"}}}};
  inputs.gpu = Json{{"name", "RTX 4080"}, {"driver", "566.14"}};
  inputs.game_process = Json{{"exe", "cod.exe"}, {"name", "cod.exe"}, {"path", nullptr}};
  inputs.game_running = true;
  const Json context = session_context(inputs);
  EXPECT_EQ(context["cpu"], "i7");
  EXPECT_EQ(context["gpu"], "RTX 4080");
  EXPECT_EQ(context["driver"], "566.14");
  // The empty array given above comes out as an empty object, so readers find one type here.
  EXPECT_EQ(context["fps_caps"], Json::object());
  // Only the last part of the path is passed on, without the user's folder.
  EXPECT_EQ(context["game_config_file"], "options.4.cod25.cst");
  EXPECT_EQ(context["game_exe"], "cod.exe");
  EXPECT_TRUE(context["game"].is_null());

  std::vector<std::string> keys;
  for (const auto& [key, value] : context.items()) keys.push_back(key);
  // The order is compared too, and it is not alphabetical, so the keys must keep the order in
  // which they were inserted.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"cpu", "gpu", "ram", "gpu_vendor", "driver", "os", "max_hz",
                                      "vram_total_gb", "game_running", "game_settings", "game", "game_exe",
                                      "fps_caps", "display", "render", "game_config_file", "lag_extra"}));
}

}  // namespace
}  // namespace vq::app
