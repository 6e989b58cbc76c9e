#include "sys/gpu_process_load.h"

#include <gtest/gtest.h>

namespace vq::sys {
namespace {

constexpr const char* kA = "0x00000000_0x0000000a";
constexpr const char* kB = "0x00000000_0x0000000b";
constexpr double kMiB = 1048576.0;

std::string engine(std::uint32_t pid, const char* luid, const char* type, int eng = 0) {
  return fmt::format("pid_{}_luid_{}_phys_0_eng_{}_engtype_{}", pid, luid, eng, type);
}
std::string memory(std::uint32_t pid, const char* luid) {
  return fmt::format("pid_{}_luid_{}_phys_0", pid, luid);
}

const GpuProcessRow* row_of(const std::vector<GpuProcessRow>& rows, std::uint32_t pid) {
  for (const GpuProcessRow& row : rows) {
    if (row.pid == pid) return &row;
  }
  return nullptr;
}

TEST(GpuProcessRows, TheBusiestEngineFromCountersOrFromTheLibrary) {
  const CounterArrays arrays{
      {"eng",
       {{engine(1, kA, "3D"), 20.0},
        {engine(1, kA, "Copy", 1), 35.0},
        {engine(2, kA, "3D"), 20.0},
        {engine(3, kA, "VideoDecode"), 12.0},
        {engine(5, kA, "3D"), 70.0},
        {engine(5, kA, "3D", 1), 60.0},
        {engine(6, kA, "Cuda"), 4.0},
        {"luid_0x0_0x1_engtype_3D", 99.0}}},
      {"mem", {{memory(4, kA), 512 * kMiB}, {memory(1, kA), 100 * kMiB}}},
  };
  const NvmlProcessLoads nvml{
      {2, {50, 0, 0}}, {3, {0, 0, 0}}, {7, {0, 0, 0}}, {8, {10, 10, 10}}, {9, {5, 20, 30}}};
  const ProcessNames names{{1, "a.exe"}, {2, "b.exe"}, {3, "c.exe"}, {4, "d.exe"}, {5, "e.exe"},
                           {6, "f.exe"}, {7, "g.exe"}, {8, "h.exe"}, {9, "i.exe"}};
  AdapterScores scores;
  const std::vector<GpuProcessRow> rows = gpu_process_rows(arrays, nvml, names, scores);
  ASSERT_EQ(rows.size(), 9U);

  struct Expected {
    std::uint32_t pid;
    const char* engine;
    double gpu;
  };
  const Expected expected[] = {{1, "Copia", 35}, {2, "3D", 50},  {3, "Decodificación de video", 12},
                               {4, "—", 0},      {5, "3D", 100}, {6, "cuda", 4},
                               {7, "3D", 0},     {8, "3D", 10},  {9, "Decodificación de video", 30}};
  for (const Expected& e : expected) {
    const GpuProcessRow* row = row_of(rows, e.pid);
    ASSERT_NE(row, nullptr) << e.pid;
    EXPECT_EQ(row->engine, e.engine) << e.pid;
    EXPECT_EQ(row->gpu, e.gpu) << e.pid;
  }
  EXPECT_EQ(row_of(rows, 4)->vram_mb, 512.0);
  // Largest gpu first; equal gpu by video memory.
  EXPECT_EQ(rows.front().pid, 5U);
  EXPECT_EQ(rows.back().pid, 7U);
  EXPECT_EQ(rows[rows.size() - 2].pid, 4U);

  EXPECT_EQ(base::json_compact(gpu_process_json(*row_of(rows, 4))),
            R"({"pid":4,"name":"d.exe","gpu":0.0,"engine":"—","vram_mb":512.0})");
}

TEST(GpuProcessRows, OnlyNamedProcessesAtMostTwoHundred) {
  CounterArrays arrays{{"eng", {}}, {"mem", {}}};
  ProcessNames names;
  for (std::uint32_t pid = 1; pid <= 250; ++pid) {
    arrays["eng"][engine(pid, kA, "3D")] = pid * 0.1;
    names[pid] = "p.exe";
  }
  AdapterScores scores;
  const std::vector<GpuProcessRow> rows = gpu_process_rows(arrays, {}, names, scores);
  ASSERT_EQ(rows.size(), kMaxGpuProcessRows);
  EXPECT_EQ(rows.front().pid, 250U);
  EXPECT_EQ(rows.back().pid, 51U);

  EXPECT_TRUE(gpu_process_rows(arrays, {{1, {50, 0, 0}}}, {}, scores).empty());
}

TEST(GpuAdapterOfPid, TheAdapterWithTheHighestScore) {
  const CounterArrays arrays{
      {"eng", {{engine(1, kA, "3D"), 5.0}, {engine(1, kB, "3D"), 30.0}}},
      {"mem", {{memory(1, kA), 200 * kMiB}, {memory(1, kB), 50 * kMiB}, {memory(2, kB), -1.0}}},
  };
  AdapterScores scores;
  gpu_process_rows(arrays, {}, {}, scores);
  EXPECT_DOUBLE_EQ(scores.at(1).at(kA), 250.0);
  EXPECT_DOUBLE_EQ(scores.at(1).at(kB), 350.0);
  EXPECT_EQ(gpu_adapter_of_pid(scores, 1), kB);
  EXPECT_FALSE(gpu_adapter_of_pid(scores, 2).has_value());
  EXPECT_FALSE(gpu_adapter_of_pid(scores, 3).has_value());
}

}  // namespace
}  // namespace vq::sys
