/*
 * Checks the timer and standby settings on their way from stored JSON, through a request that
 * changes them, back to JSON, and then the decision whether a purge is worthwhile. The tests work
 * on plain values passed in, so their results do not depend on the PC's memory.
 */
#include "gamemode/live_boost.h"

#include <gtest/gtest.h>

namespace vq::gamemode {
namespace {

TEST(LiveBoost, SettingsKeepTheirDefaultsForWhatIsMissingOrWrong) {
  const auto defaults = liveboost_settings_from(nullptr);
  EXPECT_FALSE(defaults.timer);
  EXPECT_FALSE(defaults.standby);
  EXPECT_EQ(defaults.standby_mode, "start");
  EXPECT_EQ(defaults.standby_min_mb, 1536U);

  // Each field is judged on its own: the valid timer is kept, while a string for a boolean, an
  // unlisted mode and a minimum of 0 each fall back to the default.
  const auto stored =
      *base::parse_json(R"({"timer":true,"standby":"yes","standby_mode":"10m","standby_min_mb":0})");
  const auto read = liveboost_settings_from(&stored);
  EXPECT_TRUE(read.timer);
  EXPECT_FALSE(read.standby);
  EXPECT_EQ(read.standby_mode, "start");
  EXPECT_EQ(read.standby_min_mb, 1536U);
}

TEST(LiveBoost, ARequestChangesOnlyTheThreeSettings) {
  LiveboostSettings settings;
  // Both values are refused, so the merge reports false and the settings stay as they were.
  EXPECT_FALSE(
      merge_liveboost_settings(settings, *base::parse_json(R"({"standby_min_mb":10,"standby_mode":"9m"})")));
  EXPECT_EQ(settings.standby_min_mb, 1536U);
  EXPECT_TRUE(
      merge_liveboost_settings(settings, *base::parse_json(R"({"standby":true,"standby_mode":"45m"})")));
  EXPECT_TRUE(settings.standby);
  EXPECT_EQ(settings.standby_mode, "45m");
  const base::Json saved = liveboost_settings_json(settings);
  EXPECT_EQ(liveboost_settings_from(&saved).standby_mode, "45m");
}

TEST(LiveBoost, ThePurgeComesOnlyWithABigStandbyListAndLittleFreeMemory) {
  EXPECT_EQ(standby_interval("15m"), std::chrono::seconds(900));
  EXPECT_EQ(standby_interval("45m"), std::chrono::seconds(2700));
  EXPECT_FALSE(standby_interval("start"));

  struct Case {
    std::uint64_t free_pages, standby_pages;
    bool purge;
  };
  // Counts are in 4 KiB pages, 256 to the MB: 262144 / 256 = 1024 MB, the smallest standby list
  // that counts. Free memory must be strictly below the minimum, so 256 * 1536 pages, exactly 1536
  // MB, gives no purge.
  const Case cases[] = {
      {256 * 1000, 262144, true},   // 1000 MB free, 1 GiB standby
      {256 * 1536, 262144, false},  // free memory at the minimum
      {256 * 1000, 262143, false},  // standby list under 1 GiB
  };
  for (const auto& c : cases) {
    const sys::MemoryLists lists{0, c.free_pages, c.standby_pages};
    EXPECT_EQ(purge_worthwhile(lists, 1536), c.purge) << c.free_pages << " " << c.standby_pages;
  }
}

}  // namespace
}  // namespace vq::gamemode
