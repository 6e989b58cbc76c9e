/*
 * Checks that affinity and priority go back only to the process they were taken from, and what the
 * saved record holds. The first test changes a live Sleeper copy, then offers restore_affinities
 * wrong records before the right one.
 */
#include "gamemode/stream_affinity.h"

#include <gtest/gtest.h>

#include "core/process_priority.h"
#include "core/processes.h"
#include "sleeper.h"

namespace vq::gamemode {
namespace {

// Sleeper starts copies of this test program, so this is their image name.
constexpr char kSelf[] = "vq_gamemode_tests.exe";

TEST(StreamAffinity, OnlyTheSameProcessGetsItsAffinityAndPriorityBack) {
  const Sleeper sleeper;
  ASSERT_NE(sleeper.pid(), 0U);
  const auto orig = core::process_affinity_mask(sleeper.pid());
  ASSERT_TRUE(orig);
  ASSERT_TRUE(core::set_process_affinity(sleeper.pid(), 1));
  ASSERT_TRUE(core::set_process_priority_class(sleeper.pid(), core::kPriorityBelowNormal));

  // Mask 3 would show in the check below if an entry were wrongly applied, since the copy now has
  // mask 1.
  const std::vector<AffinityChange> changes{
      {sleeper.pid(), kSelf, sleeper.create() + 1, 3, std::nullopt},  // another process under that pid
      {sleeper.pid(), "other.exe", sleeper.create(), 3, std::nullopt},
      {sleeper.pid(), kSelf, sleeper.create(), 0, std::nullopt},  // no mask to put back
  };
  EXPECT_EQ(restore_affinities(changes), 0U);
  EXPECT_EQ(core::process_affinity_mask(sleeper.pid()), 1U);

  // The name is in capitals and still matches: case does not count.
  const std::vector<AffinityChange> same{
      {sleeper.pid(), "VQ_GAMEMODE_TESTS.EXE", sleeper.create(), *orig, core::kPriorityNormal}};
  EXPECT_EQ(restore_affinities(same), 1U);
  EXPECT_EQ(core::process_affinity_mask(sleeper.pid()), orig);
  EXPECT_EQ(core::process_priority_class(sleeper.pid()), core::kPriorityNormal);
}

TEST(StreamAffinity, TheRecordKeepsThePriorityOnlyWhenItWasChanged) {
  const std::vector<AffinityChange> changes{{7, "obs64.exe", 9, 15, std::nullopt},
                                            {8, "obs64.exe", 9, 15, 0x20}};
  const auto json = affinity_changes_json(changes);
  EXPECT_FALSE(json[0].contains("prio"));
  EXPECT_EQ(json[1]["prio"], 0x20);
  EXPECT_EQ(json[0]["orig"], 15);
}

}  // namespace
}  // namespace vq::gamemode
