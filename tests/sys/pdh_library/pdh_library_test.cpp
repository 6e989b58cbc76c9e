// The counters read for real, from the stand-in library that lies beside this program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "sys/gpu_adapter_load.h"
#include "sys/gpu_process_load.h"
#include "sys/pdh_query.h"

namespace vq::sys {
namespace {

constexpr const char* kCallLog = "C:\\ProgramData\\VQStandIns\\pdh\\calls.log";

std::string call_log() {
  std::ifstream in(kCallLog);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PdhLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    _putenv_s("VQ_PDH_STANDIN", "game=4100,browser=4200");
    std::remove(kCallLog);
  }
};

TEST_F(PdhLibrary, ProcessorCountersReadAsSingleValues) {
  {
    std::optional<PdhQuery> cpu = pdh_open_query(kCpuCounters);
    ASSERT_TRUE(cpu.has_value());
    EXPECT_EQ(cpu->counter_count(), 2U);
    EXPECT_EQ(cpu->value("util"), 23.5);
    EXPECT_EQ(cpu->value("perf"), 104.0);
    EXPECT_FALSE(cpu->value("eng").has_value());
  }
  // Dropping the query closes it.
  EXPECT_NE(call_log().find("PdhCloseQuery"), std::string::npos);
}

TEST_F(PdhLibrary, TheGameAdapterAndItsProcesses) {
  std::optional<PdhQuery> adapters = pdh_open_counters(kGpuAdapterCounters);
  ASSERT_TRUE(adapters.has_value());
  GpuAdapterSampler adapter_sampler{std::move(*adapters), std::nullopt};
  const std::optional<base::Json> load = gpu_sample_adapters(adapter_sampler);
  ASSERT_TRUE(load.has_value());
  EXPECT_EQ(base::json_compact(*load),
            R"({"util":62.0,"vram_used":3000000000.0,"eng":{"3d":62.0,"encode":12.0,"decode":0.0}})");

  std::optional<PdhQuery> processes = pdh_open_counters(kGpuProcessCounters);
  ASSERT_TRUE(processes.has_value());
  GpuProcessSampler process_sampler{std::move(*processes), {}};
  const std::vector<GpuProcessRow> rows =
      gpu_sample_processes(process_sampler, {}, {{4100, "cod25-cod.exe"}, {4200, "msedge.exe"}});
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(base::json_compact(gpu_process_json(rows[0])),
            R"({"pid":4100,"name":"cod25-cod.exe","gpu":62.0,"engine":"3D","vram_mb":2384.185791015625})");
  EXPECT_EQ(rows[1].name, "msedge.exe");
  EXPECT_EQ(rows[1].vram_mb, 64.0);

  const std::optional<std::string> game_adapter = gpu_adapter_of_pid(process_sampler, 4100);
  EXPECT_EQ(game_adapter, "0x00000000_0x0000d1a2");
  adapter_sampler.preferred_key = gpu_adapter_of_pid(process_sampler, 4200);
  EXPECT_EQ((*gpu_sample_adapters(adapter_sampler))["util"], 8.0);
}

TEST_F(PdhLibrary, AWindowsWithoutGpuCounters) {
  _putenv_s("VQ_PDH_STANDIN", "no_gpu");
  EXPECT_FALSE(pdh_open_counters(kGpuAdapterCounters).has_value());
  EXPECT_FALSE(pdh_open_counters(kGpuProcessCounters).has_value());
  const std::optional<PdhQuery> cpu = pdh_open_query(kCpuCounters);
  ASSERT_TRUE(cpu.has_value());
  EXPECT_EQ(cpu->counter_count(), 2U);
}

}  // namespace
}  // namespace vq::sys
