#include "hardware/disk_bench.h"

#include <gtest/gtest.h>

#include <set>

#include "base/json.h"
#include "common/job_start.h"

namespace vq::hardware {
namespace {

using base::Json;

TEST(DiskBench, StartChecksTheLetterThenTheGameThenARunningTest) {
  SysinfoState state;
  std::vector<std::string> started;
  const auto run = [&](std::string letter) {
    started.push_back(std::move(letter));
    return true;
  };
  const Json invalid = {{"ok", false}, {"msg", "Unidad no válida."}};
  for (const Json& body :
       {Json({{"letter", ""}}), Json({{"letter", "1"}}), Json::object(), Json({{"letter", 4}}), Json("D")}) {
    EXPECT_EQ(start_disk_bench_with(state, body, true, run), invalid) << base::json_compact(body);
  }
  EXPECT_EQ(
      start_disk_bench_with(state, {{"letter", "d"}}, true, run),
      Json({{"ok", false}, {"msg", "Cierra el juego antes: la prueba usa el disco a fondo unos segundos."}}));
  EXPECT_TRUE(started.empty());

  *state.bench_error.lock() = "C: sin memoria";
  EXPECT_EQ(start_disk_bench_with(state, {{"letter", "Data"}}, false, run),
            Json({{"ok", true}, {"msg", "Midiendo la velocidad de D: (unos 10–20 segundos)…"}}));
  EXPECT_EQ(started, std::vector<std::string>{"D"});
  EXPECT_EQ(state.bench_drive.snapshot(), "D");
  EXPECT_EQ(state.bench_error.snapshot(), std::nullopt);
  EXPECT_EQ(start_disk_bench_with(state, {{"letter", "e"}}, false, run),
            Json({{"ok", false}, {"msg", "Ya hay una prueba en curso."}}));
  EXPECT_EQ(state.bench_drive.snapshot(), "D");
  EXPECT_EQ(bench_letter({{"letter", "ñ"}}), "Ñ");
}

TEST(DiskBench, ATestWhoseThreadCannotStartFailsAndLeavesTheDriveFree) {
  SysinfoState state;
  const Json reply =
      start_disk_bench_with(state, {{"letter", "c"}}, false, [](std::string) { return false; });
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["msg"], std::string(common::kJobNotStarted));
  EXPECT_EQ(state.bench_drive.snapshot(), std::nullopt);
  EXPECT_EQ(start_disk_bench_with(state, {{"letter", "c"}}, false, [](std::string) { return true; })["ok"],
            true);
}

TEST(DiskBench, TheSystemDriveIsMeasuredInTempOnlyWhenTempLiesOnIt) {
  EXPECT_EQ(bench_folder("C", "C:", "C:\\Users\\x\\AppData\\Local\\Temp"),
            "C:\\Users\\x\\AppData\\Local\\Temp");
  EXPECT_EQ(bench_folder("C", "c:", "c:\\temp"), "c:\\temp");
  EXPECT_EQ(bench_folder("C", "C:", "E:\\Temp"), "C:\\");
  EXPECT_EQ(bench_folder("C", "C:", std::nullopt), "C:\\");
  EXPECT_EQ(bench_folder("C", std::nullopt, "C:\\Temp"), "C:\\Temp");
  EXPECT_EQ(bench_folder("D", "C:", "D:\\Temp"), "D:\\");
  EXPECT_EQ(bench_folder("C", "", "C:\\Temp"), "C:\\");
  EXPECT_EQ(bench_folder("C", "C:", "C:Temp"), "C:\\");
  EXPECT_EQ(bench_folder("C", "C:", "C:"), "C:\\");
}

// Where the next start looks for a file a killed test left: the system drive's TEMP and the root of
// every other drive of the saved profile, each once; nothing that is not a drive letter makes a path.
TEST(DiskBench, ALeftTestFileIsLookedForOnEveryDriveOfTheSavedProfile) {
  const Json saved = {
      {"disks",
       {{{"vols", {{{"letter", "C"}}, {{"letter", "d"}}}}},
        {{"vols", {{{"letter", "D"}}, {{"letter", ".."}}, {{"letter", 7}}, {{"letter", "E"}}}}},
        {{"vols", "x"}},
        7}}};
  EXPECT_EQ(left_test_folders(saved, "C:", "C:\\Temp"),
            (std::vector<std::string>{"C:\\Temp", "D:\\", "E:\\"}));
  EXPECT_EQ(left_test_folders(nullptr, std::nullopt, std::nullopt), std::vector<std::string>{"C:\\"});
  EXPECT_EQ(left_test_folders(Json("oops"), "", "C:\\Temp"), std::vector<std::string>{});
}

TEST(DiskBench, RandomOffsetsAreAlignedAndWithinTheFile) {
  XorShift a = XorShift::seeded(1766900000.25);
  XorShift b = XorShift::seeded(1766900000.25);
  EXPECT_EQ(a.next(), b.next());
  EXPECT_EQ(XorShift::seeded(-1).state, 0x9E3779B97F4A7C15ULL);
  std::set<std::uint64_t> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t offset = a.next_offset();
    EXPECT_EQ(offset % 4096, 0u);
    EXPECT_LT(offset, 512u << 20);
    seen.insert(offset);
  }
  EXPECT_GT(seen.size(), 990u);
}

TEST(DiskBench, ResultsAreRoundedAndAttachedToTheDisksOfThatLetter) {
  const Json result = bench_result({512.04, 3456.75, 12345.65, 48.22}, "2026-12-29 03:00");
  EXPECT_EQ(result, Json({{"seq_write", 512.0},
                          {"seq_read", 3456.8},
                          {"iops", 12345.7},
                          {"rand4k", 48.2},
                          {"date", "2026-12-29 03:00"}}));
  EXPECT_EQ(bench_result({1.0 / 0.0, 1, 1, 1}, "x")["seq_write"], nullptr);

  Json profile = {
      {"error", nullptr},
      {"disks", Json::array({{{"bus", "SATA"}, {"vols", Json::array({{{"letter", "C"}}, {{"letter", "D"}}})}},
                             {{"bus", "NVMe"}, {"vols", Json::array({{{"letter", "E"}}})}}})}};
  attach_bench_result(profile, "D", result);
  EXPECT_EQ(profile["disks"][0]["bench"], result);
  EXPECT_EQ(profile["disks"][0]["score"], 9.3);
  EXPECT_EQ(profile["disks"][0]["note"], "NVMe rápido");
  EXPECT_FALSE(profile["disks"][1].contains("bench"));

  Json failed = {{"error", "sin datos"},
                 {"disks", Json::array({{{"vols", Json::array({{{"letter", "D"}}})}}})}};
  const Json before = failed;
  attach_bench_result(failed, "D", result);
  EXPECT_EQ(failed, before);
}

}  // namespace
}  // namespace vq::hardware
