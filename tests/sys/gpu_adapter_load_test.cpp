#include "sys/gpu_adapter_load.h"

#include <gtest/gtest.h>

#include "sys/gpu_instance_names.h"

namespace vq::sys {
namespace {

using base::Json;

constexpr const char* kDiscrete = "0x00000000_0x0000d1a2";
constexpr const char* kIntegrated = "0x00000000_0x00001111";

std::string engine(std::uint32_t pid, const char* luid, int phys, int eng, const char* type) {
  return fmt::format("pid_{}_luid_{}_phys_{}_eng_{}_engtype_{}", pid, luid, phys, eng, type);
}
std::string adapter_memory(const char* luid) { return fmt::format("luid_{}_phys_0", luid); }

TEST(GpuInstanceNames, ReadTheFieldsOfAnInstanceName) {
  const std::string name = "pid_1234_luid_0x00000000_0x0000D1A2_phys_0_eng_3_engtype_VideoDecode";
  EXPECT_EQ(instance_luid(name), "0x00000000_0x0000d1a2");
  EXPECT_EQ(instance_engine_type(name), "videodecode");
  EXPECT_EQ(instance_number(name, "pid_"), 1234U);
  EXPECT_EQ(instance_number(name, "_eng_"), 3U);
  EXPECT_EQ(instance_engine_type("engtype_Compute_0"), "compute");
  EXPECT_EQ(instance_engine_type("engtype_Graphics_1"), "graphics");

  for (const char* bad :
       {"luid_0x1_0x", "luid_0x1", "luid_1x1_0x2", "luid_0X1_0x2", "luid_0x1_0xg", "pid_1"}) {
    EXPECT_FALSE(instance_luid(bad).has_value()) << bad;
  }
  EXPECT_FALSE(instance_engine_type("pid_1_engtype_").has_value());
  EXPECT_FALSE(instance_number("pid_x", "pid_").has_value());
  EXPECT_FALSE(instance_number("pid_4294967296", "pid_").has_value());
  EXPECT_EQ(instance_number("pid_4294967295", "pid_"), 4294967295U);
}

TEST(AdapterLoad, ChoosesTheAdapterWithTheMostVideoMemory) {
  const CounterArrays arrays{
      {"eng",
       {{engine(10, kIntegrated, 0, 0, "3D"), 90.0},
        {engine(20, kDiscrete, 0, 0, "3D"), 30.0},
        {engine(21, kDiscrete, 0, 0, "3D"), 45.0},
        {engine(20, kDiscrete, 0, 1, "Copy"), 60.0},
        {engine(21, kDiscrete, 0, 2, "Copy"), 60.0},
        {engine(20, kDiscrete, 0, 3, "VideoEncode"), 0.0},
        {engine(20, kDiscrete, 0, 4, "Graphics_1"), 5.0},
        {engine(20, kDiscrete, 0, 5, "Security"), 99.0},
        {engine(22, kDiscrete, 0, 6, "VideoDecode"), 12.25}}},
      {"ded", {{adapter_memory(kDiscrete), 3e9}, {adapter_memory(kIntegrated), 1e8}}},
  };
  const std::optional<Json> load = adapter_load(arrays, std::nullopt);
  ASSERT_TRUE(load.has_value());
  // Copy engines add up to 120 per type, capped; the 3D engine is shared by two processes.
  EXPECT_EQ(base::json_compact(*load),
            R"({"util":100.0,"vram_used":3000000000.0,"eng":{"3d":75.0,"encode":0.0,"decode":12.3}})");

  // The preferred adapter wins when it is seen; an upper-case key never matches.
  EXPECT_EQ((*adapter_load(arrays, std::string(kIntegrated)))["util"], 90.0);
  EXPECT_EQ((*adapter_load(arrays, std::string("0x00000000_0x0000D1A2")))["util"], 100.0);
}

TEST(AdapterLoad, AdaptersSeenInOnlyOneCounter) {
  const CounterArrays memory_only{{"eng", {}}, {"ded", {{adapter_memory(kDiscrete), 0.0}}}};
  EXPECT_EQ(base::json_compact(*adapter_load(memory_only, std::nullopt)),
            R"({"util":0.0,"vram_used":0.0,"eng":{"3d":0.0,"encode":0.0,"decode":0.0}})");

  const CounterArrays engines_only{{"eng", {{engine(1, kDiscrete, 0, 0, "3D"), 37.25}, {"3d_no_luid", 5.0}}},
                                   {"ded", {}}};
  EXPECT_EQ(base::json_compact(*adapter_load(engines_only, std::nullopt)),
            R"({"util":37.3,"vram_used":null,"eng":{"3d":37.3,"encode":0.0,"decode":0.0}})");

  const CounterArrays nothing{{"eng", {{"pid_1_engtype_3D", 50.0}}}, {"ded", {{"malformed", 1.0}}}};
  EXPECT_FALSE(adapter_load(nothing, std::nullopt).has_value());
}

TEST(AdapterLoad, EqualMemoryIsDecidedByTheBusierAdapter) {
  const CounterArrays arrays{
      {"eng", {{engine(1, kIntegrated, 0, 0, "3D"), 37.24}, {engine(1, kDiscrete, 0, 0, "3D"), 10.0}}},
      {"ded", {{adapter_memory(kDiscrete), 5.0}, {adapter_memory(kIntegrated), 5.0}}}};
  EXPECT_EQ((*adapter_load(arrays, std::nullopt))["util"], 37.2);
}

}  // namespace
}  // namespace vq::sys
