#include "sys/pdh_query.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vq::sys {
namespace {

constexpr std::uint32_t kMoreData = 0x800007D2;
constexpr std::uint32_t kNoData = 0xC0000BBC;

// The layout of one formatted-array item of the system's counters interface.
struct Item {
  const wchar_t* name;
  std::uint32_t status;
  std::uint32_t padding;
  double value;
};
static_assert(sizeof(Item) == 24);

struct FakeInstance {
  std::wstring name;
  std::uint32_t status;
  double value;
};

// Answers size queries with the size of `sizes[attempt]` items and reads with the instances, or
// with "more data" while the buffer is smaller than what the instances need.
struct FakeCounter {
  std::vector<FakeInstance> instances;
  std::vector<std::uint32_t> sizes;  // bytes reported by each size query
  int size_queries = 0;
  int reads = 0;

  std::uint32_t needed() const {
    std::uint32_t bytes = static_cast<std::uint32_t>(instances.size() * sizeof(Item));
    for (const FakeInstance& instance : instances) bytes += (instance.name.size() + 1) * sizeof(wchar_t);
    return bytes;
  }

  std::uint32_t call(std::uint32_t& size, std::uint32_t& count, void* buffer) {
    if (buffer == nullptr) {
      size = sizes.at(static_cast<std::size_t>(size_queries++));
      return size == 0 ? kNoData : kMoreData;
    }
    ++reads;
    if (size < needed()) {
      size = needed();
      return kMoreData;
    }
    auto* items = static_cast<Item*>(buffer);
    auto* names = reinterpret_cast<wchar_t*>(items + instances.size());
    for (const FakeInstance& instance : instances) {
      std::memcpy(names, instance.name.c_str(), (instance.name.size() + 1) * sizeof(wchar_t));
      *items++ = Item{names, instance.status, 0, instance.value};
      names += instance.name.size() + 1;
    }
    count = static_cast<std::uint32_t>(instances.size());
    return 0;
  }

  CounterArrayCall as_call() {
    return
        [this](std::uint32_t& size, std::uint32_t& count, void* buffer) { return call(size, count, buffer); };
  }
};

TEST(ReadInstanceTable, KeepsValidInstancesTheLaterOfTwoNames) {
  FakeCounter counter;
  counter.instances = {{L"pid_1_luid_0x0_0x1", 0, 10.0},
                       {L"pid_2", 1, 20.0},
                       {L"stale", 0xC0000BC6, 30.0},
                       {L"pid_1_luid_0x0_0x1", 0, 15.0},
                       {L"caf\u00e9", 0, 1.0}};
  counter.sizes = {counter.needed()};
  const InstanceTable table = read_instance_table(counter.as_call());
  EXPECT_EQ(table, (InstanceTable{{"pid_1_luid_0x0_0x1", 15.0}, {"pid_2", 20.0}, {"caf\xc3\xa9", 1.0}}));
}

TEST(ReadInstanceTable, GivesUpAfterThreeAttemptsOrOnAnyOtherStatus) {
  // Instances keep appearing beyond the 512 bytes of slack: three size queries, then nothing.
  FakeCounter growing;
  growing.instances.assign(100, FakeInstance{L"instance_with_a_long_name", 0, 1.0});
  growing.sizes = {8, 8, 8};
  EXPECT_TRUE(read_instance_table(growing.as_call()).empty());
  EXPECT_EQ(growing.size_queries, 3);
  EXPECT_EQ(growing.reads, 3);

  // A second attempt with a fresh size succeeds.
  FakeCounter settles;
  settles.instances = {{L"a", 0, 1.0}};
  settles.sizes = {1, settles.needed()};
  settles.instances.assign(30, FakeInstance{L"instance_number_thirty", 0, 2.0});
  settles.sizes[1] = settles.needed();
  EXPECT_EQ(read_instance_table(settles.as_call()).size(), 1U);
  EXPECT_EQ(settles.size_queries, 2);

  // No instances: the size query fails and nothing is read.
  FakeCounter empty;
  empty.sizes = {0};
  EXPECT_TRUE(read_instance_table(empty.as_call()).empty());
  EXPECT_EQ(empty.reads, 0);
}

TEST(PdhQuery, RefusedCountersAreLeftOut) {
  const CounterPath unknown[] = {{"a", "\\No Such Object(*)\\No Such Counter"},
                                 {"b", "\\Another Missing Object\\Value"}};
  std::optional<PdhQuery> query = pdh_open_query(unknown);
  ASSERT_TRUE(query.has_value());
  EXPECT_EQ(query->counter_count(), 0U);
  EXPECT_TRUE(pdh_collect_arrays(*query).empty());
  EXPECT_FALSE(query->value("a").has_value());
  EXPECT_FALSE(pdh_open_counters(unknown).has_value());
}

}  // namespace
}  // namespace vq::sys
