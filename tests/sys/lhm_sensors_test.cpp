#include "sys/lhm_sensors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vq::sys {
namespace {

using base::Json;

Json sensor(std::string text, std::string id, Json value) {
  return Json{{"Text", std::move(text)}, {"SensorId", std::move(id)}, {"Value", std::move(value)}};
}

Json group(std::string text, Json children) {
  return Json{{"Text", std::move(text)}, {"Children", std::move(children)}};
}

// The tree's usual shape: root, computer, hardware, sensor groups, sensors.
Json tree(Json hardware) { return group("Sensor", Json::array({group("PC", std::move(hardware))})); }

LhmReadings read(const Json& root) {
  LhmReadings readings;
  lhm_read(root, readings);
  return readings;
}

TEST(LhmSensorValue, ReadsLocaleTexts) {
  struct Case {
    Json value;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"1.234,5 MHz", 1234.5}, {"1,234.5 MHz", 1234.5},     {"45,5 °C", 45.5},
      {"1,234", 1.234},        {"1,234,567", std::nullopt}, {"NaN MHz", std::nullopt},
      {"-3,5 W", -3.5},        {"- W", std::nullopt},       {42, 42.0},
      {true, std::nullopt},    {nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lhm_sensor_value(c.value), c.expected) << base::json_compact(c.value);
  }
}

TEST(LhmRead, CollectsCpuReadingsUnderTheHardwareName) {
  const Json cpu = group(
      "AMD Ryzen 7 7800X3D",
      Json::array(
          {group("Clocks", Json::array({sensor("Bus Speed", "/amdcpu/0/clock/0", "100,0 MHz"),
                                        sensor("Core #1", "/amdcpu/0/clock/1", "4724,9 MHz"),
                                        sensor("Core #2", "/amdcpu/0/clock/2", "NaN MHz")})),
           group("Powers", Json::array({sensor("CPU Cores", "/amdcpu/0/power/0", "5 W"),
                                        sensor("Package", "/amdcpu/0/power/1", "25,6 W")})),
           group("Temps", Json::array({sensor("Core (Tctl/Tdie)", "/amdcpu/0/temperature/2", "40,0 °C")}))}));
  const LhmReadings readings = read(tree(Json::array({cpu})));
  EXPECT_EQ(readings.hardware_name, "AMD Ryzen 7 7800X3D");
  EXPECT_EQ(readings.core_clocks, std::vector<double>{4724.9});
  EXPECT_EQ(readings.cpu_package_power, 25.6);
  ASSERT_EQ(readings.cpu_temps.size(), 1U);
  EXPECT_EQ(readings.cpu_temps[0], (std::pair<std::string, double>{"Core (Tctl/Tdie)", 40.0}));
  EXPECT_TRUE(readings.gpus.empty());
}

TEST(LhmRead, BuildsOneRecordPerGpu) {
  const Json gpu =
      group("NVIDIA GeForce RTX 4080 SUPER",
            Json::array(
                {group("Loads", Json::array({sensor("D3D 3D", "/gpu-nvidia/0/load/1", "65 %"),
                                             sensor("GPU Core", "/gpu-nvidia/0/load/0", "40 %")})),
                 group("Temps", Json::array({sensor("GPU Core", "/gpu-nvidia/0/temperature/0", "50 °C"),
                                             sensor("GPU Hot Spot", "/gpu-nvidia/0/temperature/2", "61 °C"),
                                             sensor("GPU Core", "/gpu-nvidia/0/temperature/3", "99 °C")})),
                 group("Data",
                       Json::array({sensor("GPU Memory Used", "/gpu-nvidia/0/smalldata/1", "2048 MB"),
                                    sensor("D3D Dedicated Memory Used", "/gpu-nvidia/0/smalldata/2", "1 MB"),
                                    sensor("GPU Memory Total", "/gpu-nvidia/0/smalldata/3", "16376 MB")})),
                 group("Clocks", Json::array({sensor("GPU Core", "/gpu-nvidia/0/clock/0", "210,0 MHz"),
                                              sensor("GPU Memory", "/gpu-nvidia/0/clock/4", "405,0 MHz")})),
                 group("Power", Json::array({sensor("GPU Package", "/gpu-nvidia/0/power/0", "10,9 W"),
                                             sensor("GPU Power", "/gpu-nvidia/0/power/1", "99 W")})),
                 group("Fans", Json::array({sensor("GPU Fan 1", "/gpu-nvidia/0/control/1", "30 %")})),
                 sensor("No type", "/gpu-nvidia/0", "1")}));
  const Json igpu =
      group("AMD Radeon(TM) Graphics",
            Json::array({group("Loads", Json::array({sensor("GPU Core", "/gpu-amd/0/load/0", "7 %")}))}));
  const LhmReadings readings = read(tree(Json::array({gpu, igpu})));
  ASSERT_EQ(readings.gpus.size(), 2U);
  const LhmGpu& nvidia = readings.gpus[0];
  EXPECT_EQ(nvidia.path_key, "/gpu-nvidia/0");
  EXPECT_EQ(nvidia.vendor_code, 3);
  EXPECT_EQ(base::json_compact(nvidia.sensors),
            R"({"name":"NVIDIA GeForce RTX 4080 SUPER","util":65.0,"temp":50.0,)"
            R"("hotspot":61.0,"vram_used_mb":2048.0,"vram_total_mb":16376.0,)"
            R"("clock":210.0,"mem_clock":405.0,"power":10.9,"fan":30.0})");
  EXPECT_EQ(readings.gpus[1].vendor_code, 2);
  EXPECT_EQ(readings.gpus[1].sensors["name"], "AMD Radeon(TM) Graphics");
}

TEST(LhmRead, AnInfiniteReadingIsNull) {
  const Json gpu = group("GPU", Json::array({sensor("GPU Core", "/gpu-intel/0/clock/0", 1e308 * 10)}));
  const LhmReadings readings = read(tree(Json::array({gpu})));
  ASSERT_EQ(readings.gpus.size(), 1U);
  EXPECT_TRUE(readings.gpus[0].sensors["clock"].is_null());
}

TEST(LhmGpuIdentity, RanksDiscreteGpusAboveIntegratedOnes) {
  struct Case {
    const char* name;
    bool discrete;
  };
  const Case cases[] = {{"AMD Radeon(TM) Graphics", false},    {"Radeon RX Vega 64", true},
                        {"AMD Radeon Vega 8 Graphics", false}, {"Intel(R) Iris(R) Xe Graphics", false},
                        {"Intel(R) UHD Graphics 770", false},  {"NVIDIA GeForce RTX 4080", true}};
  for (const Case& c : cases) EXPECT_EQ(is_discrete_gpu_name(c.name), c.discrete) << c.name;

  LhmGpu small{"/gpu-amd/0", 2, Json{{"name", "Radeon RX 6600"}, {"vram_total_mb", 8192.0}, {"util", 99.0}}};
  LhmGpu large{"/gpu-amd/1", 2,
               Json{{"name", "Radeon RX 7900"}, {"vram_total_mb", 24576.0}, {"util", nullptr}}};
  const LhmGpuKey a = lhm_gpu_identity(small);
  const LhmGpuKey b = lhm_gpu_identity(large);
  EXPECT_EQ(b.vram_total_x10, 245760);
  EXPECT_EQ(b.util_x10, 0);
  EXPECT_EQ(b.gpu, &large);
  EXPECT_TRUE(ranks_below(a, b));
  EXPECT_FALSE(ranks_below(b, a));
}

}  // namespace
}  // namespace vq::sys
