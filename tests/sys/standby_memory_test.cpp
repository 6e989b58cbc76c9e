#include "sys/standby_memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace vq::sys {
namespace {

TEST(StandbyMemory, TheListsAreReadFromTheirRecord) {
  std::array<std::uint64_t, 22> record{};                         // 176 bytes
  record[0] = 256 * 100;                                          // zeroed
  record[1] = 256 * 412;                                          // free
  for (std::size_t i = 0; i < 8; ++i) record[5 + i] = 256 * 128;  // standby by priority: 1 GiB in all
  record[13] = 999;                                               // repurposed counts are not standby
  const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());

  const auto lists = parse_memory_lists(bytes, sizeof record);
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->free_mb(), 512U);
  EXPECT_EQ(lists->standby_pages, 262144U);
  EXPECT_EQ(lists->standby_mb(), 1024U);
  EXPECT_FALSE(parse_memory_lists(bytes, sizeof record - 1));
}

}  // namespace
}  // namespace vq::sys
