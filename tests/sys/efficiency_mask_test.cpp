#include "sys/efficiency_mask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vq::sys {
namespace {

// One 32-byte CPU-set record per logical processor.
std::vector<unsigned char> cpu_sets(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& index_and_class,
                                    std::uint16_t group = 0) {
  std::vector<unsigned char> buffer;
  for (const auto& [index, efficiency] : index_and_class) {
    unsigned char record[32] = {};
    const std::uint32_t size = 32;
    std::memcpy(record, &size, 4);
    std::memcpy(record + 12, &group, 2);
    record[14] = index;
    record[18] = efficiency;
    buffer.insert(buffer.end(), record, record + 32);
  }
  return buffer;
}

TEST(EfficiencyMask, TheLowestClassOfAHybridProcessor) {
  const auto hybrid = cpu_sets({{0, 1}, {1, 1}, {2, 0}, {3, 0}, {63, 0}});
  EXPECT_EQ(parse_efficiency_mask(hybrid.data(), hybrid.size()), 0x800000000000000CULL);

  const auto uniform = cpu_sets({{0, 0}, {1, 0}});
  EXPECT_EQ(parse_efficiency_mask(uniform.data(), uniform.size()), 0U);

  const auto other_group = cpu_sets({{0, 1}, {1, 0}}, 1);
  EXPECT_EQ(parse_efficiency_mask(other_group.data(), other_group.size()), 0U);

  auto truncated = cpu_sets({{0, 1}, {1, 0}});
  EXPECT_EQ(parse_efficiency_mask(truncated.data(), truncated.size() - 1), 0U);
}

}  // namespace
}  // namespace vq::sys
