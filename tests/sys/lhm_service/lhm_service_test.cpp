// The sensor tree fetched from the stand-in hardware monitor that lies beside this program.
#include <gtest/gtest.h>
#include <windows.h>

#include "../monitor_standin.h"
#include "core/http_client.h"
#include "eventually.h"
#include "sys/lhm_sensors.h"

namespace vq::sys {
namespace {

constexpr const char* kUrl = "http://127.0.0.1:18801/data.json";

std::optional<base::Json> fetch_tree() {
  // The stand-in listens once its program has started.
  std::optional<base::Json> tree;
  test::eventually([&] { return (tree = core::http_get_json(kUrl, {})).has_value(); });
  return tree;
}

TEST(LhmService, TheServedTreeGivesTheCpuAndGpuReadings) {
  const MonitorStandIn monitor{18801};
  ASSERT_TRUE(monitor.started());
  const std::optional<base::Json> tree = fetch_tree();
  ASSERT_TRUE(tree.has_value());

  LhmReadings readings;
  lhm_read(*tree, readings);
  EXPECT_EQ(readings.core_clocks.size(), 8U);
  ASSERT_TRUE(readings.cpu_package_power.has_value());
  EXPECT_GE(*readings.cpu_package_power, 61.2);
  ASSERT_EQ(readings.cpu_temps.size(), 2U);
  EXPECT_EQ(readings.cpu_temps[0].first, "Core (Tctl/Tdie)");

  ASSERT_EQ(readings.gpus.size(), 1U);
  const LhmGpu& gpu = readings.gpus[0];
  EXPECT_EQ(gpu.sensors["name"], "NVIDIA GeForce RTX 4070");
  EXPECT_GE(gpu.sensors["util"].get<double>(), 57.0);
  EXPECT_EQ(gpu.sensors["hotspot"], 74.5);
  EXPECT_EQ(gpu.sensors["vram_total_mb"], 12282.0);
  const LhmGpuKey key = lhm_gpu_identity(gpu);
  EXPECT_EQ(key.vendor_code, 3);
  EXPECT_TRUE(key.discrete);
  EXPECT_EQ(key.vram_total_x10, 122820);
}

}  // namespace
}  // namespace vq::sys
