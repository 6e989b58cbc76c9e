// The topology of the machine the tests run on, as Windows reports it.
#include <gtest/gtest.h>

#include "hardware/cpu_topology.h"
#include "sys/processor_info.h"

namespace vq::hardware {
namespace {

TEST(CpuTopologyRead, WindowsRecordsDescribeThisMachine) {
  const auto buffer = sys::read_processor_info();
  ASSERT_TRUE(buffer);
  const auto cores = parse_core_records(*buffer);
  ASSERT_TRUE(cores);
  const base::Json t = cpu_topology("Test processor", std::nullopt, std::nullopt);
  EXPECT_EQ(t["source"].get<std::string>().rfind("Windows", 0), 0u) << t.dump();
  EXPECT_EQ(t["cores"], cores->size());
  EXPECT_GE(t["threads"].get<std::int64_t>(), t["cores"].get<std::int64_t>());
  EXPECT_FALSE(cpu_topology_text(t).empty());
  EXPECT_EQ(efficiency_core_mask(), efficiency_mask_of(*buffer));
}

}  // namespace
}  // namespace vq::hardware
