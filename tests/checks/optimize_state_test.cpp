/*
 * Exercises the stored optimize state through a Backend whose file lives in a fresh folder for
 * each test. The starting state is handed over in memory, so the file appears only once a set or
 * update writes it. The tests then compare what get returns with what is on disk, including when
 * the write fails or several threads change one key. The last test derives the ignored and
 * reverted checks from that same state.
 */
#include "checks/optimize_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "checks/optimize_rows.h"
#include "core/state_files.h"
#include "test_folder.h"

namespace vq::checks {
namespace {

using base::Json;
namespace fs = std::filesystem;

class OptimizeStateTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::fresh_test_folder("vq_optimize_state"); }
  // Write permission is added back first because a read-only file cannot be deleted on Windows.
  // Errors go into an unused code, so a file that was never written does not fail the test.
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(file(), fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
  }

  fs::path file() const { return folder_ / "optimizacion.json"; }

  common::Backend make_backend(const std::optional<Json>& stored) {
    auto view = std::make_shared<common::LiveView>(folder_ / "ajustes.json");
    return common::Backend(Json::object(), view, file(), common::optimize_state_from(stored));
  }

  // Binary mode keeps line endings as they were written, so a stray carriage return would show up
  // in the comparison.
  std::string file_text() const {
    std::ifstream in(file(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
};

TEST_F(OptimizeStateTest, SetKeepsKeyOrderAndRewritesTheFileIndented) {
  common::Backend backend = make_backend(Json::array({1, 2}));  // a file of another shape starts empty
  EXPECT_TRUE(optimize_state_get(backend, "profile").is_null());

  optimize_state_set(backend, {{"profile", "competitivo"}, {"optimized_at", "2026-12-29 05:10"}});
  // The second call repeats profile and adds green_ids. Set merges: profile keeps its first place,
  // optimized_at survives, and the new key goes last.
  optimize_state_set(backend, {{"green_ids", Json::array({"hags"})}, {"profile", "competitivo"}});
  EXPECT_EQ(
      file_text(),
      "{\n  \"profile\": \"competitivo\",\n  \"optimized_at\": \"2026-12-29 05:10\",\n  \"green_ids\": [\n"
      "    \"hags\"\n  ]\n}");
  EXPECT_EQ(optimize_state_get(backend, "green_ids"), Json::array({"hags"}));
  EXPECT_FALSE(fs::exists(core::staging_path(file())));
}

TEST_F(OptimizeStateTest, AWriteThatFailsStillChangesTheState) {
  common::Backend backend = make_backend(Json{{"keep", 1}});
  optimize_state_set(backend, {{"a", 1}});
  fs::remove_all(folder_);  // the folder is gone and cannot be made: a file stands in its way
  { std::ofstream(folder_) << "x"; }
  // The stream above closed with its block, so a plain file now occupies the folder's path. The
  // write fails, yet memory must still move from 1 to 2 and keep the untouched key.
  optimize_state_set(backend, {{"a", 2}});
  EXPECT_EQ(optimize_state_get(backend, "a"), 2);
  EXPECT_EQ(optimize_state_get(backend, "keep"), 1);
  // The blocking file is replaced by a folder again so that the teardown finds what it expects.
  fs::remove(folder_);
  fs::create_directories(folder_);
}

TEST_F(OptimizeStateTest, ConcurrentChangesOfOneKeyAreAllKept) {
  common::Backend backend = make_backend(std::nullopt);
  constexpr int kWriters = 8;
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&backend, i] {
      // Reading, changing and storing have to be one step. With a separate get and set, two
      // threads could start from the same array and one entry would be lost. Whichever thread
      // comes first finds no array and creates it.
      optimize_state_update(backend, "ignored", [i](Json& value) {
        if (!value.is_array()) value = Json::array();
        value.push_back("check_" + std::to_string(i));
      });
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(optimize_state_get(backend, "ignored").size(), static_cast<std::size_t>(kWriters));
  // The file is checked as well as memory: a late write of an older state would leave fewer than
  // eight entries here.
  const auto stored = core::read_json_file(file());
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["ignored"].size(), static_cast<std::size_t>(kWriters));
}

Json row(std::string_view id, std::string_view status, std::string_view cat = "Red") {
  return {{"id", id}, {"cat", cat}, {"name", id}, {"status", status}, {"value", "v"}, {"action", nullptr}};
}

TEST_F(OptimizeStateTest, IgnoredAndRevertedChecks) {
  common::Backend backend = make_backend(
      Json{{"ignored", Json::array({"hags", 5, "mpo"})}, {"green_ids", Json::array({"hags", "mpo", 7})}});
  EXPECT_EQ(optimize_ignored_ids(backend), (std::vector<std::string>{"hags", "mpo"}));

  Json numbered = row("x", "red");
  numbered["id"] = 7;
  const Json rows = Json::array({row("hags", "yellow"), row("mpo", "gray"), row("qos", "red"), numbered});
  // A check is reported when its id is in green_ids and its row is now yellow or red. So mpo is
  // left out as gray, and qos because it was not green before. Being ignored does not hide hags,
  // and the numeric id 7 matches as a number.
  EXPECT_EQ(reverted_checks(backend, rows), Json::array({{{"id", "hags"}, {"name", "hags"}, {"value", "v"}},
                                                         {{"id", 7}, {"name", "x"}, {"value", "v"}}}));
  optimize_state_set(backend, {{"green_ids", Json::array()}});
  EXPECT_EQ(reverted_checks(backend, rows), Json::array());
}

}  // namespace
}  // namespace vq::checks
