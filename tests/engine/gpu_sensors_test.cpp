/*
 * Checks the three ways the GPU block is filled: from the NVIDIA library, from the hardware
 * monitor's readings, and from the Windows counters. For the first, plain functions stand in for
 * the library and are placed in the table of entry points that `fake_nvml` returns. Two of them
 * read the static fields of `FakeCard`, so a test sets those fields before building the block. The
 * other two sources are JSON objects handed in directly.
 */
#include "engine/gpu_sensors.h"

#include <gtest/gtest.h>

namespace vq::engine {
namespace {

namespace api = sys::nvml_api;

// A card that answers every call, except where a test says otherwise.
struct FakeCard {
  // The entry points are plain function pointers that cannot capture a test's variables, so what
  // varies is kept in static fields. They outlive each test, and a test that changes them must put
  // them back.
  static inline api::Status memory_status = api::kSuccess;
  // In milliwatts: 142000 appears in the block as 142.0 W.
  static inline std::uint32_t power_mw = 142000;
};

api::Status utilization(api::Device, api::Utilization* rates) {
  *rates = {57, 21};
  return api::kSuccess;
}
// The order is total, free, used. The values are written even when the status is a failure, so a
// null in the block shows that the status was checked.
api::Status memory(api::Device, api::Memory* info) {
  *info = {12884901888ULL, 8589934592ULL, 4294967296ULL};
  return FakeCard::memory_status;
}
api::Status temperature(api::Device, int, std::uint32_t* value) {
  *value = 63;
  return api::kSuccess;
}
// One entry point serves both clocks, so the block has to ask twice with different kinds; two
// distinct values show a mix-up.
api::Status clock(api::Device, int kind, std::uint32_t* value) {
  *value = kind == api::kClockMemory ? 10501 : 2475;
  return api::kSuccess;
}
api::Status power(api::Device, std::uint32_t* value) {
  *value = FakeCard::power_mw;
  return api::kSuccess;
}
// Fails without writing to its output, so the caller must not use the value.
api::Status failing_u32(api::Device, std::uint32_t*) { return 3; }
// Fills two outputs; the block takes the percentage, 12, and leaves out the period.
api::Status encoder(api::Device, std::uint32_t* percent, std::uint32_t* period) {
  *percent = 12;
  *period = 167000;
  return api::kSuccess;
}
// The mask has two bits set, 0x08 and 0x20, and the block lists two throttle entries for it.
api::Status reasons(api::Device, std::uint64_t* mask) {
  *mask = 0x28;
  return api::kSuccess;
}

// Covers two ways of lacking a value: an entry point left null, as for the power limit, and one
// that is present but fails, as for the fan. Both give null in the block.
sys::Nvml fake_nvml() {
  sys::Nvml nvml;
  nvml.loaded = true;
  nvml.gpu_name = "NVIDIA GeForce RTX 4070";
  nvml.entry.utilization_rates = utilization;
  nvml.entry.memory_info = memory;
  nvml.entry.temperature = temperature;
  nvml.entry.clock_info = clock;
  nvml.entry.power_usage = power;
  nvml.entry.fan_speed = failing_u32;
  nvml.entry.encoder_utilization = encoder;
  nvml.entry.clocks_event_reasons = reasons;
  return nvml;  // no power limit and no decoder entry points
}

TEST(NvmlGpuBlock, EachValueComesFromItsOwnCall) {
  FakeCard::memory_status = api::kSuccess;
  FakeCard::power_mw = 142000;
  EXPECT_EQ(
      base::json_compact(nvml_gpu_block(fake_nvml())),
      R"({"available":true,"name":"NVIDIA GeForce RTX 4070","util":57,"mem_ctrl":21,"temp":63,"clock":2475,)"
      R"("mem_clock":10501,"power":142.0,"power_limit":null,"fan":null,"vram_used":4294967296,)"
      R"("vram_total":12884901888,"nvenc":12,"nvdec":null,"throttle":[)"
      R"j({"label":"Ralentización por hardware","level":"red"},{"label":"Térmico (software)","level":"yellow"}]})j");
}

TEST(NvmlGpuBlock, AFailedCallNullsOnlyItsOwnKeys) {
  // Any status other than success will do. One memory call feeds both the used and the total
  // amount, so both become null together.
  FakeCard::memory_status = 3;
  FakeCard::power_mw = 0;
  const base::Json gpu = nvml_gpu_block(fake_nvml());
  EXPECT_TRUE(gpu["vram_used"].is_null());
  EXPECT_TRUE(gpu["vram_total"].is_null());
  EXPECT_TRUE(gpu["power"].is_null());  // a card that reports 0 W reports nothing
  EXPECT_EQ(gpu["util"], 57);
  EXPECT_EQ(gpu["temp"], 63);
  // Put back for whichever test runs next, as the fields are shared.
  FakeCard::memory_status = api::kSuccess;
  FakeCard::power_mw = 142000;

  sys::Nvml bare = fake_nvml();
  bare.entry.clocks_event_reasons = nullptr;
  // Without the entry point the list of reasons is empty, not null, so a reader can go through it
  // without a check.
  EXPECT_EQ(nvml_gpu_block(bare)["throttle"], base::Json::array());
}

TEST(HwMonitorGpuBlock, CopiesTheMonitorsReadings) {
  // Memory changes from MB to bytes, 2048 * 1'048'576 = 2147483648. The text "n/a" is no number
  // and becomes null, as do the readings that are absent here, such as the clock.
  const base::Json source{{"name", ""},  {"util", 40.0},           {"temp", 66.0},
                          {"fan", 35.0}, {"vram_used_mb", 2048.0}, {"vram_total_mb", "n/a"}};
  EXPECT_EQ(
      base::json_compact(hw_monitor_gpu_block(source)),
      R"({"available":true,"name":"GPU","util":40.0,"temp":66.0,"clock":null,"mem_clock":null,"power":null,)"
      R"("power_limit":null,"fan":35.0,"nvenc":null,"vram_used":2147483648.0,"vram_total":null,"throttle":[],)"
      R"("source":"LibreHardwareMonitor"})");
}

TEST(GpuCounters, WithoutAnyOtherSourceTheCountersMakeTheBlock) {
  base::Json gpu{{"available", false}, {"error", "NVML no disponible"}};
  const base::Json counters{
      {"util", 37.0}, {"vram_used", 0}, {"eng", {{"3d", 37.0}, {"encode", 0.0}, {"decode", 0.0}}}};
  merge_gpu_counters(gpu, counters, false);
  EXPECT_EQ(gpu["source"], "Contadores de Windows");
  EXPECT_EQ(gpu["util"], 37.0);
  // A counter of 0 bytes counts as no reading, so it is turned into null.
  EXPECT_TRUE(gpu["vram_used"].is_null());
  // Key order is part of the result: `available` stays first and the engines come last.
  EXPECT_EQ(gpu.items().begin().key(), "available");
  EXPECT_EQ((--gpu.end()).key(), "eng");

  // The monitor's block keeps its own use and takes the memory it lacks.
  base::Json monitor = hw_monitor_gpu_block({{"name", "Arc"}, {"util", 12.0}});
  // The monitor's 12 % is kept over the counter's 37 %, while its null memory is filled with the
  // counter's 3221225472 bytes.
  merge_gpu_counters(monitor, {{"util", 37.0}, {"vram_used", 3221225472ULL}, {"eng", nullptr}}, false);
  EXPECT_EQ(monitor["util"], 12.0);
  EXPECT_EQ(monitor["vram_used"], 3221225472ULL);
  EXPECT_TRUE(monitor["eng"].is_null());
}

}  // namespace
}  // namespace vq::engine
