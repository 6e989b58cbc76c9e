#include "sys/process_cpu.h"

#include <gtest/gtest.h>

namespace vq::sys {
namespace {

core::ProcInfo row(std::uint32_t pid, std::uint64_t cpu_time, std::int64_t create_time = 1) {
  core::ProcInfo info;
  info.pid = pid;
  info.cpu_time = cpu_time;
  info.create_time = create_time;
  return info;
}

constexpr std::uint64_t kSecond = 10'000'000;

TEST(ProcessCpu, SharesOfTheWholeMachineBetweenTwoSnapshots) {
  ProcessCpuSampler sampler;
  const std::vector<core::ProcInfo> first{row(1, 0), row(2, 0), row(3, 0, 7), row(4, 5 * kSecond)};
  EXPECT_TRUE(sample_process_cpu_at(sampler, first, 100 * kSecond, 8).empty());
  EXPECT_EQ(sampler.previous.size(), 4U);

  // One second later on eight processors: 2 s of CPU time is a quarter of the machine.
  const std::vector<core::ProcInfo> second{row(1, 2 * kSecond), row(2, 9 * kSecond), row(3, kSecond, 8),
                                           row(4, kSecond), row(5, kSecond)};
  const ProcessCpuShares shares = sample_process_cpu_at(sampler, second, 101 * kSecond, 8);
  EXPECT_EQ(shares.at(1), 25.0);
  EXPECT_EQ(shares.at(2), 100.0);    // more than the machine could give: counter granularity
  EXPECT_FALSE(shares.contains(3));  // the id was reused by another process
  EXPECT_EQ(shares.at(4), 0.0);      // the CPU time went down
  EXPECT_FALSE(shares.contains(5));  // new
  EXPECT_EQ(sampler.previous.size(), 5U);
  EXPECT_EQ(sampler.previous_time, 101 * kSecond);

  // No time passed: nothing can be shared.
  EXPECT_TRUE(sample_process_cpu_at(sampler, second, 101 * kSecond, 8).empty());
}

TEST(ProcessCpu, CounterConversionAndProcessorCount) {
  EXPECT_EQ(counter_to_100ns(3, 0), 0U);
  EXPECT_EQ(counter_to_100ns(3'000'000, 1'000'000), 3 * kSecond);
  // A large counter must not overflow on the way.
  EXPECT_EQ(counter_to_100ns(INT64_MAX, 10'000'000), static_cast<std::uint64_t>(INT64_MAX));
  EXPECT_GE(logical_cpu_count(), 1U);

  ProcessCpuSampler sampler;
  const std::vector<core::ProcInfo> rows{row(1, 0)};
  EXPECT_TRUE(sample_process_cpu(sampler, rows).empty());
  EXPECT_NE(sampler.previous_time, 0U);
}

}  // namespace
}  // namespace vq::sys
