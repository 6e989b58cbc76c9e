/*
 * Feeds hand-built registry entries to the adapter choice and registry values to their text form,
 * and compares the exact results.
 */
#include "driver/amd_adapter.h"

#include <gtest/gtest.h>

namespace vq::driver {
namespace {

// Without a description the optional stays empty, which models a subkey that lacks that value.
AdapterEntry adapter(std::string subkey, std::string provider, std::optional<std::string> description) {
  AdapterEntry entry{std::move(subkey), core::RegSz{std::move(provider)}, std::nullopt};
  if (description) entry.description = core::RegSz{*description};
  return entry;
}

TEST(AmdAdapterTest, DiscreteCardWinsOverIntegrated) {
  const AdapterEntry integrated = adapter("0000", "Advanced Micro Devices, Inc.", "AMD Radeon(TM) Graphics");
  const AdapterEntry discrete = adapter("0001", "AMD", "AMD Radeon RX 7800 XT");
  // Both orders are tried, so the result cannot come from the position in the list.
  EXPECT_EQ(choose_amd_adapter({integrated, discrete}), "0001");
  EXPECT_EQ(choose_amd_adapter({discrete, integrated}), "0001");
  EXPECT_EQ(choose_amd_adapter({integrated, adapter("0001", "NVIDIA", "NVIDIA GeForce RTX 4070")}), "0000");
  // Neither an NVIDIA card, nor an AMD one without its description, nor a non-numbered subkey.
  EXPECT_EQ(choose_amd_adapter({adapter("0000", "NVIDIA", "NVIDIA GeForce RTX 4070"),
                                adapter("0001", "AMD", std::nullopt),
                                adapter("Properties", "AMD", "AMD Radeon RX 6600")}),
            std::nullopt);
}

TEST(AmdAdapterTest, ValuesAsText) {
  // Zero reads as empty text, just as the empty list below does, while 1 is printed.
  EXPECT_EQ(reg_value_text(core::RegDword{0}), "");
  EXPECT_EQ(reg_value_text(core::RegDword{1}), "1");
  EXPECT_EQ(reg_value_text(core::RegQword{5000000000ULL}), "5000000000");
  EXPECT_EQ(reg_value_text(core::RegExpandSz{"%x%"}), "%x%");
  // Strings in a list are quoted, with inner quotes and backslashes escaped.
  EXPECT_EQ(reg_value_text(core::RegMultiSz{{"a\"b", "c\\"}}), R"(["a\"b", "c\\"])");
  EXPECT_EQ(reg_value_text(core::RegMultiSz{}), "");
  EXPECT_EQ(reg_value_text(core::RegBinary{{1, 255}}), "[1, 255]");
}

}  // namespace
}  // namespace vq::driver
