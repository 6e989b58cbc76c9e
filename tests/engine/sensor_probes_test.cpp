// Readings of the test PC itself, whose counters and NVIDIA library are the stand-ins in system32.
#include "engine/sensor_probes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace vq::engine {
namespace {

namespace fs = std::filesystem;

// The tests count on getting no answer at this port, which makes the monitor count as absent or
// silent.
constexpr std::uint16_t kSilentPort = 18404;

// GoogleTest builds a new fixture for each test, so the sampler state and the GPU counter stage
// start afresh. The program folder on disk has a fixed name and outlives the object, so it is
// cleared by hand.
class MachineSensors : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the test as well as after it: a monitor executable left by an interrupted run
    // would change the expected hint.
    fs::remove_all(program_);
    fs::create_directories(program_);
    sources_.cpu_counters = sys::pdh_open_counters(sys::kCpuCounters);
    request_ = SensorRequest{.per_core = true,
                             .cpu = true,
                             .temp = true,
                             .gpu = true,
                             .lhm_port = kSilentPort,
                             .cpu_name = "AMD Ryzen 7 7800X3D",
                             .nominal_mhz = 4200};
  }
  void TearDown() override { fs::remove_all(program_); }

  fs::path program_ = fs::temp_directory_path() / "vq-machine-sensors";
  SensorSources sources_;
  sys::Nvml nvml_ = sys::nvml_open();
  GpuCounterSampler gpu_;
  SensorSamplerState state_;
  SensorRequest request_;
};

TEST_F(MachineSensors, ReadTheCountersAndTheNvidiaCard) {
  request_.nvml = &nvml_;
  *sources_.thermal_zone.hardware_monitor_read->lock() = true;
  MachineSensorProbes probes(sources_, gpu_, program_);
  // The result of the first call is dropped. It gives state_ and the open counters an earlier
  // sample, which figures measured between two samples need.
  sample_sensors(state_, probes, request_);
  const base::Json reading = sample_sensors(state_, probes, request_);

  const base::Json& cpu = reading["cpu"];
  EXPECT_EQ(cpu["util"], 23.5);
  // The counter gives a percentage of the nominal clock, and 104 % of 4200 is 4368 MHz. Values
  // above 100 % are kept, since a boosting processor exceeds its nominal clock.
  EXPECT_EQ(cpu["clock"], 4200.0 * 104 / 100);
  EXPECT_FALSE(cpu["per_core"].empty());
  EXPECT_EQ(cpu["temp_src"], "Sin sensor: abre LibreHardwareMonitor");

  const base::Json& gpu = reading["gpu"];
  EXPECT_EQ(gpu["name"], "NVIDIA GeForce RTX 4070");
  EXPECT_EQ(gpu["util"], 57);
  EXPECT_EQ(gpu["temp"], 63);
  EXPECT_EQ(gpu["power"], 142.0);

  EXPECT_GT(reading["ram"]["total"].get<std::uint64_t>(), 0U);
  EXPECT_EQ(reading["sensor_hint"], kHintInstallMonitor);
  // The silent monitor was told to the ACPI poller, which then reads the thermal zone.
  EXPECT_FALSE(*sources_.thermal_zone.hardware_monitor_read->lock());
}

TEST_F(MachineSensors, WithoutTheNvidiaCardTheWindowsCountersNameTheGpu) {
  sys::Nvml missing;
  missing.error = "NVML no disponible";
  // The request holds only the address, so this object must live until sample_sensors has
  // returned.
  request_.nvml = &missing;
  // With the monitor's executable in place but no answer from it, the hint changes from installing
  // it to its being silent. Two bytes are enough as content here.
  fs::create_directories(program_ / "tools" / "LibreHardwareMonitor");
  std::ofstream(program_ / "tools" / "LibreHardwareMonitor" / "LibreHardwareMonitor.exe") << "MZ";
  *sources_.thermal_zone.celsius->lock() = 48.3;
  MachineSensorProbes probes(sources_, gpu_, program_);
  const base::Json reading = sample_sensors(state_, probes, request_);

  EXPECT_EQ(reading["gpu"]["source"], "Contadores de Windows");
  EXPECT_TRUE(reading["gpu"]["eng"].is_object());
  EXPECT_EQ(gpu_.stage, GpuCounterSampler::Stage::open);
  // With the monitor silent, the temperature is the thermal zone's value set above.
  EXPECT_EQ(reading["cpu"]["temp"], 48.3);
  EXPECT_EQ(reading["sensor_hint"], kHintMonitorSilent);
}

TEST_F(MachineSensors, APcWithoutCountersOrCardSaysWhatIsMissing) {
  _putenv_s("VQ_PDH_STANDIN", "no_cpu,no_gpu");
  // SetUp opened the counters before the variable was set, so they have to be opened again for it
  // to take effect.
  sources_.cpu_counters = sys::pdh_open_counters(sys::kCpuCounters);
  sys::Nvml missing;
  missing.error = "NVML no disponible";
  request_.nvml = &missing;
  MachineSensorProbes probes(sources_, gpu_, program_);
  const base::Json reading = sample_sensors(state_, probes, request_);
  // The environment belongs to the whole process, so the setting is withdrawn before tests that
  // run later open their counters.
  _putenv_s("VQ_PDH_STANDIN", "");

  EXPECT_FALSE(sources_.cpu_counters.has_value());
  EXPECT_EQ(gpu_.stage, GpuCounterSampler::Stage::failed);
  EXPECT_EQ(reading["gpu"], base::Json({{"available", false}, {"error", "NVML no disponible"}}));
  EXPECT_EQ(reading["cpu"]["util"], 0.0);  // the first sample of the processors' own times
  // Without the counter there is no percentage to apply to the nominal clock, so the key is left
  // out instead of showing 0 or 4200.
  EXPECT_FALSE(reading["cpu"].contains("clock"));
  EXPECT_EQ(reading["cpu"]["temp_src"], "Sin sensor: abre LibreHardwareMonitor");
  EXPECT_EQ(reading["sensor_hint"], kHintInstallMonitor);
}

}  // namespace
}  // namespace vq::engine
