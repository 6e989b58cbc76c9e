/*
 * Checks how the stored list of play sessions is read, given ids and cut down, each time on a file
 * in a temporary fixture folder. Ids are made when the list is loaded, so a deletion can name a
 * session that has none in the file. A deletion reads, filters and writes the whole list, which is
 * why a broken file, a failed write and parallel calls each get a test.
 */
#include "home/play_sessions.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/state_files.h"
#include "home_fixture.h"

namespace vq::home {
namespace {

using base::Json;
using testing::json;

// The made-up id is start, a bar and minutes, with "None" for a missing part: 1700000000.5 and 42
// give "1700000000.5|42". An id already there is kept, an element that is no object passes
// through, and input that is no array gives an empty list.
TEST(PlaySessions, SessionsWithoutIdGetOneOfStartAndMinutesAtTheEnd) {
  const Json sessions = sessions_with_ids(
      json(R"([{"start": 1700000000.5, "minutes": 42}, {"minutes": 3}, {"id": "kept", "start": 1}, 7])"));
  ASSERT_EQ(sessions.size(), 4u);
  EXPECT_EQ(sessions[0]["id"], "1700000000.5|42");
  EXPECT_EQ(sessions[0].items().begin().key(), "start");  // the id goes last
  EXPECT_EQ(sessions[1]["id"], "None|3");
  EXPECT_EQ(sessions[2]["id"], "kept");
  EXPECT_EQ(sessions[3], 7);
  EXPECT_EQ(sessions_with_ids(json(R"({"start": 1})")), Json::array());
}

TEST(PlaySessions, DeletingByIdsAllOrNothing) {
  testing::HomeFixture fx;
  EXPECT_EQ(load_sessions(fx.folder), Json::array());  // no file yet

  testing::write_file(fx.folder / kSessionsFile, R"([{"id": "a"}, {"id": "b"}, {"start": 5, "minutes": 1}])");
  // An id that matches nothing is a success with a count of 0, not an error.
  EXPECT_EQ(delete_sessions(fx.folder, json(R"({"ids": ["zz"]})")),
            json(R"({"ok": true, "msg": "Se eliminaron 0 sesiones."})"));
  // Any `all` but true itself is ignored; the made-up id is accepted and written back.
  EXPECT_EQ(delete_sessions(fx.folder, json(R"({"all": 1, "ids": ["a", "5|1"]})")),
            json(R"({"ok": true, "msg": "Se eliminaron 2 sesiones."})"));
  EXPECT_EQ(load_sessions(fx.folder), json(R"([{"id": "b"}])"));
  EXPECT_EQ(delete_sessions(fx.folder, json(R"({"all": true})")),
            json(R"({"ok": true, "msg": "Historial de sesiones vacío."})"));
  // Read straight from disk, because `load_sessions` also gives an empty list when there is no
  // file.
  EXPECT_EQ(core::read_json_file(fx.folder / kSessionsFile), Json::array());
}

TEST(PlaySessions, BrokenFileDeletesToAnEmptyList) {
  testing::HomeFixture fx;
  testing::write_file(fx.folder / kSessionsFile, "{not json");
  // Nothing can be read from the file, so nothing remains after the deletion, and it is replaced
  // by a valid empty list.
  EXPECT_EQ(delete_sessions(fx.folder, json(R"({"ids": ["a"]})"))["msg"], "Historial de sesiones vacío.");
  EXPECT_EQ(core::read_json_file(fx.folder / kSessionsFile), Json::array());
}

TEST(PlaySessions, FailedWriteKeepsTheListItHad) {
  testing::HomeFixture fx;
  const std::string stored = R"([{"id": "a"}, {"id": "b"}])";
  testing::write_file(fx.folder / kSessionsFile, stored);
  // The staging file cannot be made where a folder of its name stands.
  std::filesystem::create_directories(core::staging_path(fx.folder / kSessionsFile) / "x");
  const Json reply = delete_sessions(fx.folder, json(R"({"ids": ["a"]})"));
  EXPECT_EQ(reply["ok"], false);
  EXPECT_FALSE(reply["msg"].get<std::string>().empty());
  // The failed write leaves the stored file whole, so session "a" is still listed.
  EXPECT_EQ(load_sessions(fx.folder), json(stored));
}

TEST(PlaySessions, ConcurrentDeletionsLoseNoneOfTheirSessions) {
  testing::HomeFixture fx;
  constexpr int kSessions = 16;
  Json sessions = Json::array();
  for (int i = 0; i < kSessions; ++i) sessions.push_back(Json{{"id", std::to_string(i)}});
  sessions.push_back(Json{{"id", "stays"}});
  testing::write_file(fx.folder / kSessionsFile, base::json_indented(sessions));
  std::vector<std::thread> threads;
  for (int i = 0; i < kSessions; ++i) {
    // `i` is copied because the loop changes it while the threads run. If two deletions could read
    // the same list, the later write would bring back the session the other had removed; "stays"
    // shows that nothing beyond the 16 named ids goes.
    threads.emplace_back([&, i] {
      delete_sessions(fx.folder, Json{{"ids", Json::array({std::to_string(i)})}});
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(load_sessions(fx.folder), json(R"([{"id": "stays"}])"));
}

}  // namespace
}  // namespace vq::home
