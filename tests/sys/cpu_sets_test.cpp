/*
 * Checks the parsing of raw CPU set records and the choice of efficiency cores. Buffers are built
 * byte by byte, so the results do not depend on the processor running the tests.
 */
#include "sys/cpu_sets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vq::sys {
namespace {

// One SYSTEM_CPU_SET_INFORMATION record of `size` bytes.
void append_record(std::vector<unsigned char>& buffer, std::uint32_t size, std::uint32_t type,
                   std::uint32_t id, std::uint8_t efficiency_class) {
  // Size is at offset 0, type at 4, id at 8 and efficiency class at 18, so a record needs at least
  // 19 bytes.
  std::vector<unsigned char> record(size, 0);
  std::memcpy(record.data(), &size, 4);
  std::memcpy(record.data() + 4, &type, 4);
  std::memcpy(record.data() + 8, &id, 4);
  record[18] = efficiency_class;
  buffer.insert(buffer.end(), record.begin(), record.end());
}

TEST(CpuSets, StepsByEachRecordsSize) {
  std::vector<unsigned char> buffer;
  append_record(buffer, 32, 0, 256, 1);
  append_record(buffer, 40, 0, 257, 0);  // a longer record of a later Windows
  append_record(buffer, 32, 1, 999, 0);  // not a CPU set
  append_record(buffer, 32, 0, 258, 0);
  const std::vector<CpuSet> sets =
      parse_cpu_sets(buffer.data(), buffer.size() - 1);  // the last one cut short
  ASSERT_EQ(sets.size(), 2U);
  EXPECT_EQ(sets[0].id, 256U);
  EXPECT_EQ(sets[1].id, 257U);
  EXPECT_EQ(sets[1].efficiency_class, 0);
}

TEST(CpuSets, TheEfficiencyCoresAreTheLowestClassOfSeveral) {
  // Classes 1 and 0 make 0 the lowest, giving 258 and 259. With a single class there is nothing to
  // prefer, so the list is empty.
  const std::vector<CpuSet> hybrid{{256, 1}, {257, 1}, {258, 0}, {259, 0}};
  EXPECT_EQ(lowest_efficiency_sets(hybrid), (std::vector<std::uint32_t>{258, 259}));
  const std::vector<CpuSet> uniform{{256, 0}, {257, 0}};
  EXPECT_TRUE(lowest_efficiency_sets(uniform).empty());
  EXPECT_TRUE(lowest_efficiency_sets({}).empty());
}

}  // namespace
}  // namespace vq::sys
