// The three settings sections on the test PC: its player's settings file, its graphics driver and its
// registry, read by the sections themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "checks/amd_driver_checks.h"
#include "checks/check_categories.h"
#include "checks/game_config_checks.h"
#include "checks/nvidia_driver_checks.h"
#include "common/backend.h"
#include "gamesettings/dlss_state.h"

namespace vq::checks {
namespace {

using base::Json;

// Builds a run that already holds the facts the sections read. The card name stays the same for
// every vendor, so gpu_vendor is what tells the runs apart. The callback keeps a reference to
// stages, which must therefore outlive the returned run.
CheckRun pc_run(std::string_view vendor, std::vector<std::string>& stages) {
  CheckRun run;
  run.info["cpu"] = "AMD Ryzen 7 7800X3D";
  run.info["gpu_vendor"] = vendor;
  run.info["gpu_name"] = "NVIDIA GeForce RTX 4070";
  run.info["vram_gb"] = 12.0;
  run.info["displays"] = Json::array(
      {{{"name", "\\\\.\\DISPLAY1"}, {"primary", true}, {"width", 2560}, {"height", 1440}, {"max_hz", 144}}});
  run.info["cpu_topology"] = {{"cores", 8}, {"threads", 16}, {"fast_threads", 16}, {"smt", true}};
  run.probe["cpu"] = {{"NumberOfCores", 8}, {"NumberOfLogicalProcessors", 16}};
  // Each text is copied into a string, because a view might not outlive the call.
  run.set_stage = [&stages](std::string_view text) { stages.emplace_back(text); };
  return run;
}

// Publishes a backend whose files lie in a temporary folder, which keeps the driver sections away
// from a player's own files. The folder is created first, and creating it again on a later run is
// harmless.
void ensure_backend() {
  const auto folder = std::filesystem::temp_directory_path() / "vq_checks_sections";
  std::filesystem::create_directories(folder);
  auto view = std::make_shared<common::LiveView>(folder / "ajustes.json");
  common::publish_backend(
      std::make_shared<common::Backend>(Json::object(), view, folder / "optimizacion.json", Json::object()));
}

TEST(SectionsOnThePc, ThePlayersSettingsFileIsJudged) {
  std::vector<std::string> stages;
  CheckRun run = pc_run("nvidia", stages);
  run_game_config_checks(run);
  EXPECT_EQ(stages, std::vector<std::string>{"archivo de configuración del juego"});
  // Stops the test here if there are too few rows, since the lines below index the first three
  // directly.
  ASSERT_GE(run.rows.size(), 3u);
  EXPECT_EQ(run.rows[0]["id"], "render_workers");
  EXPECT_EQ(run.rows[0]["status"], "red");  // the file's worker count is judged, with its key
  EXPECT_NE(run.rows[0]["detail"].get<std::string>().find("[clave: "), std::string::npos);
  EXPECT_EQ(run.rows[1]["id"], "cfg_file");
  EXPECT_EQ(run.rows[1]["status"], "green");
  EXPECT_EQ(run.rows[1]["value"], "s.1.0.cod25.txt0");
  EXPECT_EQ(run.rows[2]["cat"], kCatGameFile);
  // Both figures come from pc_run: 16 threads from the processor facts and 144 Hz from its single
  // display.
  EXPECT_EQ(run.info["gc_ctx"]["threads"], 16);
  EXPECT_EQ(run.info["gc_ctx"]["max_hz"], 144);
  EXPECT_TRUE(run.info["gamecfg"]["path"].is_string());
  EXPECT_EQ(run.info["render"]["mode"], "Calidad");
}

// Only a game whose file the PC does not have is asked for: nothing is found.
TEST(SectionsOnThePc, AGameWithoutAFileGivesTheManualRows) {
  std::vector<std::string> stages;
  CheckRun run = pc_run("amd", stages);
  run.config = {{"_cfg_prefer", "cod99"}, {"_cfg_strict", true}, {"_cfg_game_name", "MW4"}};
  run_game_config_checks(run);
  std::vector<std::string> ids;
  for (const Json& row : run.rows) ids.push_back(row["id"].get<std::string>());
  ASSERT_FALSE(ids.empty());
  // Only the last six rows are compared, so rows placed before the file row do not matter. Counted
  // from the end, the sixth is the file row and the fifth is manual_0.
  EXPECT_EQ(
      std::vector<std::string>(ids.end() - 6, ids.end()),
      (std::vector<std::string>{"cfg_file", "manual_0", "manual_1", "manual_2", "manual_3", "manual_4"}));
  // The configured game name is what the player reads in the row, not the cod99 key.
  EXPECT_EQ(run.rows[run.rows.size() - 6]["name"], "Archivo de configuración de MW4");
  EXPECT_EQ(run.rows[run.rows.size() - 5]["rec"], "Activado");
}

TEST(SectionsOnThePc, DriverSectionsRunForTheirVendorOnly) {
  // The backend has to be published before a driver section runs.
  ensure_backend();
  std::vector<std::string> stages;
  CheckRun intel = pc_run("intel", stages);
  // For another vendor a section must return before it announces its stage, so both the rows and
  // the shared stage list stay empty.
  run_nvidia_driver_checks(intel);
  run_amd_driver_checks(intel);
  EXPECT_TRUE(intel.rows.empty());
  EXPECT_TRUE(stages.empty());

  CheckRun nvidia = pc_run("nvidia", stages);
  // The section adds its own nvidia entry to these caps, so the object is set up beforehand with
  // the game's values.
  nvidia.info["fps_caps"] = {{"game", nullptr}, {"game_vsync", false}};
  run_nvidia_driver_checks(nvidia);
  EXPECT_EQ(stages, std::vector<std::string>{"driver de NVIDIA"});
  ASSERT_FALSE(nvidia.rows.empty());
  for (const Json& row : nvidia.rows) {
    EXPECT_EQ(row["cat"], kCatNvidia);
    EXPECT_TRUE(row["id"].get<std::string>().starts_with("nv_")) << row["id"];
  }
  EXPECT_TRUE(nvidia.info["fps_caps"].contains("nvidia"));
  // Besides adding rows, the section leaves the card name in the shared DLSS state, which is read
  // under its lock.
  EXPECT_EQ(gamesettings::dlss_state().lock()->gpu_name, "NVIDIA GeForce RTX 4070");

  // The test PC has no Radeon: the switches are to be checked in AMD Software.
  stages.clear();
  CheckRun amd = pc_run("amd", stages);
  run_amd_driver_checks(amd);
  EXPECT_EQ(stages, std::vector<std::string>{"driver de AMD"});
  // The full set of 31 rows is expected even without a Radeon. The assertion also protects the
  // access to the first row.
  ASSERT_EQ(amd.rows.size(), 31u);
  EXPECT_EQ(amd.rows[0]["id"], "amd_antilag");
  EXPECT_EQ(amd.rows[0]["status"], "manual");
}

}  // namespace
}  // namespace vq::checks
