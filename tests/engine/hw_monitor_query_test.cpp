// The hardware monitor asked over loopback: the test PC's stand-in, built beside these tests.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/data_folder.h"
#include "core/processes.h"
#include "engine/lhm_query.h"
#include "eventually.h"
#include "sys/program_start.h"

namespace vq::engine {
namespace {

constexpr std::uint16_t kMonitorPort = 18405;

// The stand-in of the Windows build: tests/pc/standins/lhm beside this test's folder.
std::filesystem::path standin_monitor() {
  return core::program_dir().parent_path() / "pc" / "standins" / "lhm" / "LibreHardwareMonitor.exe";
}

TEST(QueryHwMonitor, ReadsTheServedTreeIntoTheSamplersReadings) {
  const std::filesystem::path exe = standin_monitor();
  if (!std::filesystem::exists(exe)) GTEST_SKIP() << "no stand-in at " << exe.string();
  const std::optional<std::uint32_t> pid =
      sys::start_detached_program(exe, exe.parent_path(), {"--port", std::to_string(kMonitorPort)});
  ASSERT_TRUE(pid.has_value());
  std::optional<base::Json> reading;
  (void)test::eventually([&] { return (reading = query_hw_monitor(kMonitorPort)).has_value(); });
  core::kill_process(*pid);
  ASSERT_TRUE(reading.has_value());

  EXPECT_EQ((*reading)["core_clocks"].size(), 8U);
  EXPECT_TRUE((*reading)["cpu_power"].is_number());
  EXPECT_EQ((*reading)["cpu_temp"], (*reading)["cpu_temps"]["Core (Tctl/Tdie)"]);
  EXPECT_EQ((*reading)["gpu"]["name"], "NVIDIA GeForce RTX 4070");
  EXPECT_EQ((*reading)["gpu_hotspot"], 74.5);

  // Once it is gone, the port gives nothing.
  (void)test::eventually([&] { return !core::is_process_alive(*pid); });
  EXPECT_FALSE(query_hw_monitor(kMonitorPort).has_value());
}

}  // namespace
}  // namespace vq::engine
