/*
 * Exercises the steps around a check run: finding the game folders and their drive letters,
 * completing the probe script, turning the probe's answer into facts, deriving the balance request
 * and shaping the final result. A CheckRun carries the state from step to step: probe holds the
 * raw answer, info the facts drawn from it, and added rows end up in the result. The tests fill in
 * just the part a step reads, and a lambda over a fixed set answers whether a folder exists.
 */
#include "checks/run_frame.h"

#include <gtest/gtest.h>

#include <set>

#include "checks/check_categories.h"

namespace vq::checks {
namespace {

using base::Json;

// The expected order is the configured folder, then the separately passed one, then the installs.
// An install without a path is skipped, and E:\Gone drops out because the lambda does not know it.
TEST(RunFrame, GameFoldersKeepTheirOrderAndOnlyDriveLettersCount) {
  const std::set<std::string> existing{"d:\\Games\\VQ", "D:\\Other", "\\\\server\\share", "C:\\Cod"};
  const Json config{{"game_dir", "d:\\Games\\VQ"}};
  const Json installs{{"cod", Json::array({Json{{"path", "D:\\Other"}}, Json{{"name", "sin ruta"}},
                                           Json{{"path", "E:\\Gone"}}})}};
  const auto dirs = existing_game_dirs(config, std::string("\\\\server\\share"), installs,
                                       [&](const std::string& path) { return existing.contains(path); });
  EXPECT_EQ(dirs, (std::vector<std::string>{"d:\\Games\\VQ", "\\\\server\\share", "D:\\Other"}));
  // d:\Games\VQ and D:\Other share a drive, so they give one upper-case D, and the network share
  // has no letter to give.
  EXPECT_EQ(game_drive_letters(dirs), std::vector<char>{'D'});

  // A single install object counts like a list of one.
  const auto single =
      existing_game_dirs(Json::object(), std::nullopt, Json{{"cod", Json{{"path", "C:\\Cod"}}}},
                         [&](const std::string& path) { return existing.contains(path); });
  EXPECT_EQ(single, std::vector<std::string>{"C:\\Cod"});
}

TEST(RunFrame, TheProbeScriptGetsItsSecondPartAndTheLetters) {
  // The marker line is replaced by the second part, and the letters are assigned right before the
  // loop that reads them.
  const std::string one = "$o=1\n__PCI__\n$disks=@()\nforeach ($L in $letters) { x }\n";
  EXPECT_EQ(check_probe_script(one, "$o.gpulink=@()", {'D', 'E'}),
            "$o=1\n$o.gpulink=@()\n$disks=@()\n$letters=@('D','E')\nforeach ($L in $letters) { x }\n");
  // With no drives the assignment must still be written, as an empty array, so that the loop has a
  // defined list.
  EXPECT_NE(check_probe_script(one, "", {}).find("$letters=@()\nforeach"), std::string::npos);
}

// The board is text where an object is expected and the bios is absent: both become an empty
// object, so readers can look up keys without checking the kind first.
TEST(RunFrame, ProbeInfoIsTrimmedAndToleratesMissingOrWrongKinds) {
  CheckRun run;
  run.probe =
      Json{{"cpu", Json{{"Name", "  AMD Ryzen 7 7800X3D 8-Core Processor  "}, {"MaxClockSpeed", 4201}}},
           {"os", Json{{"Caption", "Microsoft Windows 11 Pro"}}},
           {"board", "ASUS"},
           {"sysstyle", "GPT"}};
  // The firmware kind is passed in by the caller, while the disk style comes from the probe
  // itself.
  add_probe_info(run, std::string("UEFI"));
  EXPECT_EQ(run.info, (Json{{"cpu", "AMD Ryzen 7 7800X3D 8-Core Processor"},
                            {"cpu_base_mhz", 4201},
                            {"os", "Microsoft Windows 11 Pro"},
                            {"board", Json::object()},
                            {"bios", Json::object()},
                            {"firmware", "UEFI"},
                            {"disk_style", "GPT"}}));

  CheckRun empty;
  add_probe_info(empty, std::nullopt);
  EXPECT_EQ(empty.info["cpu"], "");
  EXPECT_TRUE(empty.info["cpu_base_mhz"].is_null());
  EXPECT_TRUE(empty.info["firmware"].is_null());
  EXPECT_TRUE(empty.info["disk_style"].is_null());
}

TEST(RunFrame, TheBalanceRequestTakesTheGameDisplayAndTheMemory) {
  CheckRun run;
  // Each module holds 16 × 1073741824 bytes, so two give 32.0. The speeds differ, and the lower
  // one, 5600, is expected. Only the first module states a memory type, which is enough for DDR5.
  run.probe = Json{
      {"mem",
       Json::array({Json{{"Capacity", 17179869184}, {"ConfiguredClockSpeed", 6000}, {"SMBIOSMemoryType", 34}},
                    Json{{"Capacity", 17179869184}, {"ConfiguredClockSpeed", 5600}}})}};
  run.info = Json{{"cpu", "Intel Core i7-13700K"},
                  {"gpu_name", "NVIDIA GeForce RTX 4070"},
                  {"vram_gb", 12.0},
                  {"displays", Json::array({Json{{"width", 1920}, {"height", 1080}, {"max_hz", 60}},
                                            Json{{"width", 2560}, {"height", 1440}, {"max_hz", 165}}})},
                  {"render", Json{{"upscaler", "dlss"}}}};
  // The index counts from zero, so 1 picks the 2560×1440 display at 165 Hz and not the first one.
  run.game_display = 1;
  // This probe has no processor entry, so the name inside mem has to come from info.
  const Json args = balance_arguments(run, memory_facts(run.probe));
  EXPECT_EQ(args, (Json{{"cpu_name", "Intel Core i7-13700K"},
                        {"gpu_name", "NVIDIA GeForce RTX 4070"},
                        {"vram_gb", 12.0},
                        {"width", 2560},
                        {"height", 1440},
                        {"render", Json{{"upscaler", "dlss"}}},
                        {"hz", 165},
                        {"mem", Json{{"mods_gb", 32.0},
                                     {"ddr", "DDR5"},
                                     {"speed", 5600},
                                     {"modules", 2},
                                     {"cpu", "Intel Core i7-13700K"}}}}));

  // No modules: the system total, rounded; no display, no GPU name.
  CheckRun bare;
  // 16.6 units of 1073741824 bytes round to 17.0. Speed and module count stay null because a total
  // says nothing about them, and the memory kind falls back to plain RAM.
  bare.probe = Json{{"cs", Json{{"TotalPhysicalMemory", 16.6 * 1073741824.0}}}};
  const Json fallback = balance_arguments(bare, memory_facts(bare.probe));
  EXPECT_EQ(fallback["mem"],
            (Json{{"mods_gb", 17.0}, {"ddr", "RAM"}, {"speed", nullptr}, {"modules", nullptr}, {"cpu", ""}}));
  EXPECT_TRUE(fallback["width"].is_null());
  EXPECT_EQ(fallback["gpu_name"], "");
}

TEST(RunFrame, TheResultAlwaysListsTheNineCategories) {
  CheckRun run;
  // One row without a category is enough to show that the category list does not depend on the
  // rows added.
  run.add(Json{{"id", "tpm"}});
  const Json result = check_result(run);
  ASSERT_EQ(result.size(), 3u);
  EXPECT_EQ(result.begin().key(), "checks");
  EXPECT_EQ(result["checks"].size(), 1u);
  EXPECT_EQ(result["categories"].size(), kCategories.size());
  EXPECT_EQ(result["categories"][0], std::string(kCatRequirements));
  EXPECT_EQ(result["categories"][8], std::string(kCatGameFile));
}

}  // namespace
}  // namespace vq::checks
