// The rows of the settings sections and the advice read in English when the page asks for it: every
// composed text finds its pieces in the translation table.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "checks/amd_driver_settings.h"
#include "checks/game_config_rows.h"
#include "checks/hardware_advice.h"
#include "checks/nvidia_driver_rows.h"
#include "common/translation.h"

namespace vq::checks {
namespace {

using base::Json;

std::string english(const Json& text) { return common::translate_text(text.get<std::string>()); }

TEST(EnglishRows, DriverRowsReadInEnglish) {
  const std::vector<Json> amd = amd_driver_rows(std::array<std::optional<std::int64_t>, 4>{1, 2, {}, 0});
  EXPECT_EQ(
      english(amd[0]["detail"]),
      "The global settings of AMD Software: Adrenalin Edition are checked (the Radeon counterpart of the "
      "NVIDIA "
      "Control Panel and the NVIDIA App). Lowers input latency. If you turn on AMD Anti-Lag 2 in VQ's menu, "
      "the "
      "game uses that version (better) and this switch allows it. It is changed in AMD Software → Gaming → "
      "Graphics (graphics profile: Custom). Applying saves it in the driver and records it in the history; "
      "restart the game (and AMD Software if it is open).");
  EXPECT_EQ(english(amd[1]["action"]["confirm"]), "Change in the AMD driver: Radeon Boost → Disabled?");
  EXPECT_EQ(
      english(amd[2]["detail"]),
      "Caps the FPS when there is little movement to save power: in a shooter it causes jumps in smoothness. "
      "Where: AMD Software → Gaming → Graphics (graphics profile: Custom).");
  EXPECT_EQ(english(amd[30]["name"]), "Windows: refresh rate and HDR");
  EXPECT_EQ(english(driver_unreadable_row("NvAPI_Initialize devolvió -6")["detail"]).substr(0, 44),
            "The NVIDIA driver could not be queried (NvAP");
}

TEST(EnglishRows, GameSettingsRowsReadInEnglish) {
  CheckRun run;
  run.info["gpu_vendor"] = "nvidia";
  run.info["displays"] = Json::array();
  judge_game_config(
      run, game_config_context(run.info, {}), {{"path", "C:\\p\\s.1.0.cod25.txt0"}, {"mtime", "hoy"}},
      {{"fps", 143}, {"spm", 4.0}, {"sp", Json::array({60, 20, 10})}, {"low1", 90}}, MeasuredPlay::capture);
  EXPECT_EQ(english(run.rows[0]["rec"]), "16 or 15 (strongest threads)");
  EXPECT_EQ(english(run.rows[1]["rec"]), "The newest of your game");
  EXPECT_EQ(
      english(run.rows[2]["detail"]),
      "In your last capture: 143 FPS on average, 1 % low 90 FPS and 4.0 stutters per minute (frames over "
      "twice "
      "the normal time). At each stutter what went up is checked: CPU 60 %, GPU 20 %, system 10 %. Most come "
      "from the processor (CPU). What helps: close background programs, leave the render threads at the "
      "recommended value, don't raise the detail distance, and on a two-CCD Ryzen X3D use the Balanced plan "
      "with AMD's chipset driver and the Game Bar so that the game stays on the CCD with the 3D cache. With "
      "G-Sync: V-Sync on in the NVIDIA panel (not in the game) and Reflex, or a cap 3 FPS below your Hz. To "
      "compare after a change, record a capture in Live («Record» in the «Record a capture» panel): its "
      "result says where the stutters come from.");
}

TEST(EnglishRows, AdviceReadsInEnglish) {
  AdviceFacts facts;
  facts.rows = Json::array({{{"id", "ram_speed"}, {"status", "yellow"}, {"value", "4800 MT/s"}}});
  facts.ram_gb = 16;
  const Json items = hardware_advice(facts)["items"];
  EXPECT_EQ(english(items[0]["title"]), "Turn on the XMP/EXPO profile in the BIOS");
  EXPECT_EQ(english(items[1]["why"]),
            "You have 16 GB and VQ uses 10–13 GB: with the browser or Discord open Windows moves memory to "
            "the disk "
            "and stutters appear.");
}

}  // namespace
}  // namespace vq::checks
