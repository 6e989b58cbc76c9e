/*
 * Checks what counts as news on the home page: a driver or game version that differs from the
 * recorded one and was not dismissed. judge_notices works on a facts object and returns both the
 * notices and the new record, so the tests carry seen from one call into the next. The last test
 * makes the game's version stamp from files in a temporary folder.
 */
#include "home/home_notices.h"

#include <gtest/gtest.h>

#include "base/file_path.h"
#include "home_fixture.h"

namespace vq::home {
namespace {

using base::Json;
using testing::json;

TEST(HomeNotices, ANewDriverIsAnnouncedOnceAfterTheFirstRecordedOne) {
  NoticeFacts facts;
  facts.driver = "561.09";
  // With nothing recorded there is no old version to compare with, so the first one is noted in
  // silence.
  NoticeOutcome first = judge_notices(facts);
  EXPECT_EQ(first.notices, Json::array());
  EXPECT_TRUE(first.seen_changed);
  EXPECT_EQ(first.seen, json(R"({"driver": "561.09"})"));

  facts.seen = first.seen;
  facts.driver = "566.14";
  const NoticeOutcome second = judge_notices(facts);
  ASSERT_EQ(second.notices.size(), 1u);
  EXPECT_EQ(second.notices[0]["kind"], "driver");
  EXPECT_EQ(second.notices[0]["key"], "566.14");
  EXPECT_EQ(second.notices[0]["title"], "Driver de video nuevo (561.09 → 566.14)");

  facts.seen = second.seen;
  const NoticeOutcome third = judge_notices(facts);
  EXPECT_EQ(third.notices, Json::array());
  EXPECT_FALSE(third.seen_changed);
}

TEST(HomeNotices, DismissedVersionsAreRecordedButNotShown) {
  NoticeFacts facts;
  facts.driver = "566.14";
  facts.game_stamp = "1800000000-500";
  facts.seen = json(R"({"driver": "561.09", "game": "1700000000-400", "other": 1})");
  facts.dismiss_driver = "566.14";
  // The driver differs from the recorded 561.09 but equals the dismissed one: no notice, yet the
  // record moves on to 566.14.
  const NoticeOutcome shown = judge_notices(facts);
  ASSERT_EQ(shown.notices.size(), 1u);
  EXPECT_EQ(shown.notices[0]["kind"], "game");
  EXPECT_EQ(shown.notices[0]["title"], "VQ se actualizó");
  EXPECT_EQ(shown.seen, json(R"({"driver": "566.14", "game": "1800000000-500", "other": 1})"));
  // facts.seen still holds the old game stamp, so here it is the dismissal that silences the
  // notice.
  facts.dismiss_game = "1800000000-500";
  EXPECT_EQ(judge_notices(facts).notices, Json::array());
}

TEST(HomeNotices, StampOfTheLargestGameExecutable) {
  testing::HomeFixture fx;
  const auto install = fx.folder / "juego";
  testing::write_file(install / "cod.exe", std::string(10, 'x'));
  testing::write_file(install / "CoD_Launcher.EXE", std::string(30, 'x'));
  // The largest file, but its name does not fit, so its 90 bytes must not reach the stamp.
  testing::write_file(install / "other.exe", std::string(90, 'x'));
  std::filesystem::create_directories(install / "cod_dir.exe");
  const Json info = Json{{"installs", {{"cod", Json::array({Json{{"path", base::path_to_utf8(install)}}})}}}};
  const auto candidates = game_executable_candidates(Json(), info);
  EXPECT_EQ(candidates.size(), 3u);  // the folder is listed, and dropped when the stamp is made
  const std::optional<std::string> stamp = game_version_stamp(candidates);
  ASSERT_TRUE(stamp.has_value());
  EXPECT_TRUE(stamp->ends_with("-30")) << *stamp;
  EXPECT_EQ(game_version_stamp({fx.folder / "missing.exe"}), std::nullopt);
}

}  // namespace
}  // namespace vq::home
