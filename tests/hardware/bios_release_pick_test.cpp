#include <gtest/gtest.h>

#include "base/json_tree.h"
#include "hardware/bios_online.h"

namespace vq::hardware {
namespace {

base::JsonTree tree(std::string_view text) {
  auto parsed = base::parse_json_tree(text);
  EXPECT_TRUE(parsed) << text;
  return parsed.value_or(base::JsonTree());
}

TEST(NewestMsiRelease, SkipsBetasAndTakesTheLatestDate) {
  EXPECT_EQ(newest_msi_release(tree(R"({"result":{"downloads":{"bios":[
      {"download_version":"7C91v1B","download_release":"2024-03-12","download_title":"BETA BIOS"},
      {"download_version":"7C91v1C","download_release":"2024/05/01","download_title":"Beta"}]}}})")),
            std::nullopt);
  const auto newest = newest_msi_release(tree(R"({"result":{"downloads":{"bios":[
      {"download_version":"7C91v19","download_release":"2023-01-10","download_title":"AMI BIOS"},
      {"download_version":"","version":"7C91v1A","download_release":"","release_date":"2024-03-12"},
      {"download_version":"7C91v1X","download_release":"2024-03-12"},
      {"download_version":"7C91v1Z","download_release":"junk","release_date":"2025-01-01"}]}}})"));
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->version, "7C91v1A");  // equal dates keep the first one met
  EXPECT_EQ(newest->date, (CalendarDate{2024, 3, 12}));
}

TEST(NewestMsiRelease, ARootObjectAndABareListCount) {
  EXPECT_EQ(newest_msi_release(tree(R"({"version":"A1","date":"12/03/2024"})"))->date,
            (CalendarDate{2024, 12, 3}));
  EXPECT_EQ(newest_msi_release(
                tree(R"([{"version":"A1","date":"2024-01-01"},{"version":"A2","date":"2024-02-01"}])"))
                ->version,
            "A2");
  EXPECT_EQ(newest_msi_release(tree(R"([1,"x",null])")), std::nullopt);
}

TEST(NewestAsusRelease, VersionsOfThreeToFiveDigits) {
  const auto newest = newest_asus_release(tree(R"({"Result":{"Obj":[{"Files":[
      {"Version":" 3602 ","ReleaseDate":"2024/03/12","Title":"BIOS 3602","Description":"Stable"},
      {"Version":"36A2","ReleaseDate":"2025/01/01"},
      {"Version":"36","ReleaseDate":"2025/01/01"},
      {"Version":"3 602","ReleaseDate":"2025/01/01"},
      {"Version":"3602\n9999","ReleaseDate":"2025/01/01"},
      {"Version":"abc\n3902","ReleaseDate":"2025/01/01"},
      {"Version":"3702","ReleaseDate":"2025/01/01","Title":"BIOS","Description":"Beta version"},
      {"Version":"3502","ReleaseDate":"sin fecha"},
      {"Version":3501,"ReleaseDate":"2024/03/11"}]}]}})"));
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->version, " 3602 ");  // blanks are allowed for the test and kept
  EXPECT_EQ(newest->date, (CalendarDate{2024, 3, 12}));
  EXPECT_EQ(newest_asus_release(tree(R"({"Version":"12345","ReleaseDate":"2024-01-02"})"))->version, "12345");
}

}  // namespace
}  // namespace vq::hardware
