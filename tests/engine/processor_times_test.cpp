#include "engine/processor_times.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vq::engine {
namespace {

struct Processor {
  std::int64_t idle, kernel, user, dpc, interrupt;
};

// A processor-performance buffer as the kernel lays it out, 48 bytes per processor.
std::vector<unsigned char> buffer(const std::vector<Processor>& processors) {
  std::vector<unsigned char> bytes(processors.size() * 48, 0);
  for (std::size_t i = 0; i < processors.size(); ++i) {
    const std::int64_t fields[] = {processors[i].idle, processors[i].kernel, processors[i].user,
                                   processors[i].dpc, processors[i].interrupt};
    std::memcpy(bytes.data() + i * 48, fields, sizeof fields);
  }
  return bytes;
}

TEST(ProcessorTimes, SumsEveryProcessorAndIgnoresNegativeTimes) {
  const auto bytes = buffer({{5, 100, 50, 3, 2}, {5, 200, -7, -1, 4}});
  const auto sums = sum_processor_times(bytes.data(), bytes.size());
  ASSERT_TRUE(sums);
  EXPECT_EQ(sums->dpc, 3u);
  EXPECT_EQ(sums->interrupt, 6u);
  EXPECT_EQ(sums->total, 350u);
  EXPECT_FALSE(sum_processor_times(bytes.data(), 47));
}

TEST(ProcessorTimes, TheKernelGivesThisMachinesTimes) {
  const auto sums = read_processor_times();
  ASSERT_TRUE(sums);
  EXPECT_GT(sums->total, 0u);
}

TEST(DpcShare, FromTheGrowthSinceThePreviousTick) {
  ProcessorTimeSums previous;
  EXPECT_FALSE(dpc_share(previous, {10, 10, 1000}));  // first reading
  EXPECT_EQ(dpc_share(previous, {30, 20, 2000}), 3.0);
  EXPECT_FALSE(dpc_share(previous, {40, 20, 2000}));  // the total did not grow
  // A counter that went back counts as no growth; the share never passes 100.
  EXPECT_EQ(dpc_share(previous, {0, 25, 3000}), 0.5);
  EXPECT_EQ(dpc_share(previous, {5000, 25, 3001}), 100.0);
  EXPECT_EQ(previous.total, 3001u);
}

}  // namespace
}  // namespace vq::engine
