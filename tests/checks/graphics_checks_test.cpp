/*
 * Checks the rows about Windows graphics switches, monitors, the main graphics card, its driver
 * and its power limit. Most functions are pure: they get registry values or probe results as
 * arguments and return Json rows, so no test touches the machine. The monitor tests follow a chain
 * in which labelled_displays names the monitors, game_display_choice picks the game's one, and
 * display_rows judges that one while merely describing the others. The card tests pass a
 * gpu_summary on to the driver rows.
 */
#include "checks/graphics_checks.h"

#include <gtest/gtest.h>

namespace vq::checks {
namespace {

using base::Json;

// Both rates are Json and not int because a probe may give a whole number, a decimal or null, and
// the tests need all three for max_hz.
Json display(const char* name, bool primary, Json hz, Json max_hz, int width = 2560, int height = 1440) {
  return Json{{"name", name},       {"adapter", "NVIDIA GeForce RTX 4070"},
              {"primary", primary}, {"width", width},
              {"height", height},   {"hz", hz},
              {"max_hz", max_hz}};
}

TEST(GraphicsChecks, WindowsSwitches) {
  struct Case {
    RegRead mode;
    const char* status;
    const char* value;
  };
  // Both the type and the number count: DWORD 2 is on and DWORD 1 is off, while another number or
  // the text "2" reads as undefined. All but the first are yellow.
  const Case cases[] = {{core::RegDword{2}, "green", "Activada"},
                        {core::RegDword{1}, "yellow", "Desactivada"},
                        {core::RegDword{3}, "yellow", "No definida"},
                        {core::RegSz{"2"}, "yellow", "No definida"}};
  for (const Case& c : cases) {
    EXPECT_EQ(hags_row(c.mode)["status"], c.status);
    EXPECT_EQ(hags_row(c.mode)["value"], c.value);
  }
  // One settings string feeds both rows, which want opposite things: the windowed optimisations
  // should be on and Auto HDR off. Here each is the wrong way round, so both are yellow.
  const std::string directx = "SwapEffectUpgradeEnable=0;AutoHDREnable=1;";
  EXPECT_EQ(windowed_optimisations_row(directx)["status"], "yellow");
  EXPECT_EQ(auto_hdr_row(directx)["status"], "yellow");
  // The name is matched with its exact case, so the lower-case form counts as not set and the row
  // stays yellow although the value is 1.
  EXPECT_EQ(windowed_optimisations_row("swapeffectupgradeenable=1")["status"], "yellow");
  // A missing Auto HDR entry counts as off, which is the wanted state.
  EXPECT_EQ(auto_hdr_row("")["status"], "green");
}

TEST(GraphicsChecks, LabelsComeFromTheMonitorsNames) {
  const Json displays =
      Json::array({display("\\\\.\\DISPLAY1", true, 144, 144), display("\\\\.\\DISPLAY2", false, 60, 60),
                   Json{{"name", "\\\\.\\DISPLAY3"}, {"adapter", ""}}});
  const Json devices{{"items", Json::array({Json{{"device", "\\\\.\\DISPLAY1"}, {"name", "LG ULTRAGEAR"}},
                                            Json{{"device", "\\\\.\\DISPLAY2"}}})}};
  // The label is the monitor's own name where a device item matches, then the adapter's name, then
  // the display's name. DISPLAY2 has an item without a name and DISPLAY3 an empty adapter, so each
  // step of the fallback is used once.
  const Json labelled = labelled_displays(displays, devices);
  EXPECT_EQ(labelled[0]["label"], "LG ULTRAGEAR");
  EXPECT_EQ(labelled[1]["label"], "NVIDIA GeForce RTX 4070");
  EXPECT_EQ(labelled[2]["label"], "\\\\.\\DISPLAY3");

  const std::vector<Json> entries{Json{{"key", "Monitor"}, {"value", ""}},
                                  Json{{"key", "RefreshRate"}, {"value", "144"}},
                                  Json{{"key", "FullscreenMonitor"}, {"value", " DISPLAY2 "}}};
  // The blank Monitor entry is passed over instead of ending the search, RefreshRate isn't a
  // monitor key, and the spaces around DISPLAY2 are trimmed.
  EXPECT_EQ(monitor_hint(entries), "DISPLAY2");
  EXPECT_FALSE(monitor_hint({}));
}

TEST(GraphicsChecks, OneMonitorAtItsMaximumOrBelowIt) {
  CheckRun run;
  run.displays = labelled_displays(Json::array({display("\\\\.\\DISPLAY1", true, 144, 144, 1920, 1080)}),
                                   Json::object());
  const auto pick = game_display_choice(run.displays, std::nullopt);
  // This call writes the game_monitor entry, so it has to come before the line that reads it.
  record_game_display(run, pick);
  EXPECT_EQ(run.info["game_monitor"]["how"], "es el único monitor");
  EXPECT_TRUE(windows_vrr_row("", run.displays, run.game_display));
  auto rows = display_rows(run.displays, pick);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["id"], "refresh_0");
  EXPECT_EQ(rows[0]["name"], "Frecuencia de refresco");
  EXPECT_EQ(rows[0]["status"], "green");
  EXPECT_EQ(rows[0]["value"], "144 Hz @ 1920×1080");

  // The pick made earlier is used again after the change: it says which monitor to judge, and the
  // rates are read from the list on each call. Now 60 Hz stands against a maximum of 144 Hz, which
  // is red.
  run.displays[0]["hz"] = 60;
  rows = display_rows(run.displays, pick);
  EXPECT_EQ(rows[0]["status"], "red");
  EXPECT_EQ(rows[0]["rec"], "144 Hz");

  // At its maximum below 120 Hz, or with no usable maximum: yellow and no VRR row.
  for (const Json& max_hz : {Json(60), Json(60.0), Json(nullptr)}) {
    const Json slow = Json::array({display("\\\\.\\DISPLAY1", true, 60, max_hz)});
    EXPECT_EQ(display_rows(slow, game_display_choice(slow, std::nullopt))[0]["status"], "yellow");
    EXPECT_EQ(display_rows(slow, game_display_choice(slow, std::nullopt))[0]["rec"], "Máximo del monitor");
    EXPECT_FALSE(windows_vrr_row("", slow, 0));
  }
}

TEST(GraphicsChecks, TwoMonitorsWithTheGameOnTheSecond) {
  const Json displays = labelled_displays(
      Json::array({display("\\\\.\\DISPLAY1", true, 60, 75), display("\\\\.\\DISPLAY2", false, 165, 165)}),
      Json{{"items", Json::array({Json{{"device", "\\\\.\\DISPLAY2"}, {"name", "AOC Q27G2"}}})}});
  // The settings file gives the short name DISPLAY2, which must match the full device name in the
  // list.
  const auto pick = game_display_choice(displays, std::string("DISPLAY2"));
  const auto rows = display_rows(displays, pick);
  ASSERT_EQ(rows.size(), 2u);
  // The number in the id is the monitor's index in the list, so ids remain distinct whichever
  // monitor the game uses.
  EXPECT_EQ(rows[0]["id"], "monitor_info_0");
  EXPECT_EQ(rows[0]["status"], "gray");
  EXPECT_EQ(rows[0]["detail"],
            "VQ no usa este monitor (según el archivo de VQ: DISPLAY2), así que no cuenta en la "
            "calificación. Admite hasta 75 Hz a 2560×1440; ahora está a 60 Hz.");
  EXPECT_EQ(rows[1]["id"], "refresh_1");
  EXPECT_EQ(rows[1]["name"], "Frecuencia de refresco (monitor de VQ: AOC Q27G2)");
  EXPECT_EQ((*windows_vrr_row("VRROptimizeEnable=1", displays, pick->index))["status"], "green");

  // With two monitors and no hint the primary one is taken, and the second becomes the one that is
  // only described.
  const auto fallback = game_display_choice(displays, std::nullopt);
  EXPECT_EQ(display_rows(displays, fallback)[1]["id"], "monitor_info_1");
}

TEST(GraphicsChecks, TheMainCard) {
  // The integrated chip is listed first, so taking the first card would be wrong: the discrete one
  // must win.
  const Json laptop{
      {"gpus", Json::array({Json{{"Name", "Intel(R) UHD Graphics"}},
                            Json{{"Name", "NVIDIA GeForce RTX 4060 Laptop GPU"}}})},
      {"vram",
       Json::array({Json{{"DriverDesc", "NVIDIA GeForce RTX 4060 Laptop GPU"}, {"Mem", 8589934592}}})}};
  // The NVML name "RTX 4060" is shorter than the listed one, yet main is still the full entry. The
  // memory is 8589934592 / 1073741824 = 8.0 GB.
  const GpuSummary nvml = gpu_summary(laptop, Json{{"name", "RTX 4060"}, {"vram_total", 8589934592.0}}, true);
  EXPECT_EQ(nvml.vendor, "nvidia");
  EXPECT_EQ(nvml.main["Name"], "NVIDIA GeForce RTX 4060 Laptop GPU");
  EXPECT_EQ(nvml.vram_gb, 8.0);

  const Json radeon{
      {"gpus", Json::array({Json{{"Name", "AMD Radeon(TM) Graphics"}},
                            Json{{"Name", "AMD Radeon RX 7800 XT"}, {"DriverVersion", "32.0"}}})},
      {"vram", Json::array({Json{{"DriverDesc", "AMD Radeon RX 7800 XT"}, {"Mem", 17163091968}}})}};
  const GpuSummary amd = gpu_summary(radeon, Json::object(), false);
  EXPECT_EQ(amd.vendor, "amd");
  EXPECT_EQ(amd.name, "AMD Radeon RX 7800 XT");
  // 17163091968 bytes are about 15.98 GB, so the 16.0 shows that the figure is rounded.
  EXPECT_EQ(amd.vram_gb, 16.0);
  const auto amd_rows = other_driver_rows(amd);
  ASSERT_EQ(amd_rows.size(), 2u);
  EXPECT_EQ(amd_rows[0]["value"], "32.0");
  EXPECT_EQ(amd_rows[1]["status"], "manual");

  // Empty probes must give a usable summary: vendor "other", null memory and a driver row that
  // says so.
  const GpuSummary none = gpu_summary(Json::object(), Json::object(), false);
  EXPECT_EQ(none.vendor, "other");
  EXPECT_TRUE(none.vram_gb.is_null());
  EXPECT_EQ(other_driver_rows(none)[0]["value"], "No detectada");
}

TEST(GraphicsChecks, ResizableBarAndThePowerLimit) {
  const Json small_bar{
      {"driver", "566.14"}, {"name", "RTX 4060"}, {"bar1_total", 268435456}, {"vram_total", 8589934592}};
  const auto rows = nvml_driver_rows(small_bar);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["value"], "566.14");
  // 268435456 bytes are 256 MB, a small window beside 8 GB of video memory. A BAR1 as large as the
  // memory is green.
  EXPECT_EQ(rows[1]["value"], "BAR1 = 256 MB");
  EXPECT_EQ(rows[1]["action"]["type"], "info");
  EXPECT_EQ(nvml_driver_rows(Json{{"bar1_total", 8589934592}, {"vram_total", 8589934592}})[1]["status"],
            "green");
  // A BAR1 size of 0 counts as unknown, so the row is left out and only the driver's remains.
  EXPECT_EQ(nvml_driver_rows(Json{{"bar1_total", 0}, {"vram_total", 8589934592}}).size(), 1u);

  // The limits are in milliwatts, shown as watts: 300000 is 300 W. That is 93.75 % of the stock
  // 320 W and counts as lowered, while 304000 is exactly 95 % and doesn't. Without a default there
  // is nothing to compare, hence no row.
  const auto lowered = gpu_power_row(Json{{"power_limit", 300000}, {"power_default", 320000}});
  EXPECT_EQ((*lowered)["status"], "gray");
  EXPECT_EQ((*lowered)["value"], "300 W");
  EXPECT_EQ((*lowered)["rec"], "320 W (stock)");
  EXPECT_EQ((*gpu_power_row(Json{{"power_limit", 304000}, {"power_default", 320000}}))["rec"],
            "Stock o mayor");
  EXPECT_FALSE(gpu_power_row(Json{{"power_limit", 300000}}));
}

}  // namespace
}  // namespace vq::checks
