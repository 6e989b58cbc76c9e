/*
 * Checks how the match store is loaded from and saved to disk, and how the frame sink and the
 * analysis switch read the shared state. Each test puts files in the fixture's dir_, reaches one
 * section of store() through its lock, then looks at the document or at the files left behind.
 * Saves are staged in partidas.json.tmp and renamed over partidas.json, so a later load has to
 * choose between the two. A test that needs a second load drops the store with store_.reset()
 * first.
 */
#include "matches/match_store.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vq::matches {
namespace {

using base::Json;
using MatchStoreTest = testing::StoreTest;

TEST_F(MatchStoreTest, WithoutAFileTheFirstSaveWritesTheEmptyStoreAsPythonDoes) {
  auto state = store().main.lock();
  EXPECT_TRUE(save_matches_file(*state));
  EXPECT_EQ(file_text("partidas.json"), R"({"matches": [], "configs": {}, "fconfigs": {}})");
  // A finished save leaves no staging file, because the rename consumed it. A leftover one would
  // be taken for a newer store at the next load.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "partidas.json.tmp"));
}

TEST_F(MatchStoreTest, StoredTextEscapesNonAsciiAndKeepsFloatsAsFloats) {
  auto state = store().main.lock();
  state->document["matches"].push_back(Json{{"city", "Bogotá"}, {"low1", 37.0}, {"n", 3}});
  EXPECT_EQ(matches_file_text(state->document),
            R"({"matches": [{"city": "Bogot\u00e1", "low1": 37.0, "n": 3}], "configs": {}, "fconfigs": {}})");
}

TEST_F(MatchStoreTest, LoadingKeepsTheFilesOrderAndAddsMissingSections) {
  // Here fconfigs is a number and x is an unknown key. Both survive as they are, and only the
  // absent configs section is added, at the end, so the order of the file is kept.
  put_file("partidas.json", R"({"fconfigs": 1, "matches": [{"low1": NaN}], "x": true})");
  const Json document = store().main.lock()->document;
  EXPECT_EQ(base::json_compact(document),
            R"({"fconfigs":1,"matches":[{"low1":null}],"x":true,"configs":{}})");
}

TEST_F(MatchStoreTest, AFileThatIsNoStoreIsSetAsideBeforeTheFirstSave) {
  // This is valid JSON, but matches is an object where a list is needed, so the whole document
  // counts as unreadable and memory starts from the empty store.
  put_file("partidas.json", R"({"matches": {"a": 1}})");
  auto state = store().main.lock();
  EXPECT_EQ(state->document, empty_store_document());
  EXPECT_EQ(file_text("partidas.json"), R"({"matches": {"a": 1}})");  // untouched at load

  EXPECT_TRUE(save_matches_file(*state));
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    // The name goes on after this prefix, so the directory is searched for it. Exactly one copy
    // with the old bytes must exist, or the first save would have destroyed data it could not
    // read.
    if (name.rfind("partidas.ilegible-", 0) == 0) {
      ++aside;
      EXPECT_EQ(file_text(name), R"({"matches": {"a": 1}})");
    }
  }
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(file_text("partidas.json"), R"({"matches": [], "configs": {}, "fconfigs": {}})");
}

TEST_F(MatchStoreTest, AStagedStoreWhoseRenameDidNotHappenIsTheOneRead) {
  put_file("partidas.json", R"({"matches": [{"id": 1}]})");
  // The staged file parses in full and holds one match more, so it wins over the 1 match in
  // partidas.json and the load gives 2.
  put_file("partidas.json.tmp", R"({"matches": [{"id": 2}, {"id": 1}]})");
  EXPECT_EQ(store().main.lock()->document["matches"].size(), 2u);
  store_.reset();
  // One cut off while it was written is not.
  put_file("partidas.json.tmp", R"({"matches": [{"id": 2}, {"id")");
  EXPECT_EQ(store().main.lock()->document["matches"].size(), 1u);
}

#ifdef _WIN32
TEST_F(MatchStoreTest, AStoreHeldOpenByAnotherProgramLosesNoClosedMatch) {
  put_file("partidas.json", "no es un almacén");
  // Another program holds the file open for reading only: it can be neither renamed nor replaced.
  const HANDLE held = CreateFileW((dir_ / "partidas.json").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  {
    auto state = store().main.lock();
    state->document["matches"].push_back(Json{{"id", 7}});
    EXPECT_FALSE(save_matches_file(*state));
    state->document["matches"].push_back(Json{{"id", 8}});
    // Both saves report failure, yet each still leaves its document in the staging file. The
    // reload below finds matches 7 and 8 there while the handle is still open.
    EXPECT_FALSE(save_matches_file(*state));
  }
  store_.reset();
  EXPECT_EQ(store().main.lock()->document["matches"], Json::parse(R"([{"id": 7}, {"id": 8}])"));
  CloseHandle(held);

  EXPECT_TRUE(save_matches_file(*store().main.lock()));
  EXPECT_EQ(file_text("partidas.json"),
            R"({"matches": [{"id": 7}, {"id": 8}], "configs": {}, "fconfigs": {}})");
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    // The comparison adds 1 only for a copy with the original text. At least one is required, not
    // exactly one, since the failed saves may have left copies too.
    if (name.rfind("partidas.ilegible-", 0) == 0) aside += file_text(name) == "no es un almacén";
  }
  EXPECT_GE(aside, 1);
}
#endif

TEST_F(MatchStoreTest, AnalyzerStateDefaultsToInactiveAndTakesAnyParsedValue) {
  EXPECT_EQ(store().analyzer.lock()->state, (Json{{"active", false}}));
  store_.reset();
  // An array is a legal analyzer state: it is kept as parsed and not replaced by the inactive
  // default.
  put_file("analizador_rwc.json", "[1, 2]");
  EXPECT_EQ(store().analyzer.lock()->state, Json::array({1, 2}));
}

TEST_F(MatchStoreTest, FrameSinkCountsOnlyWhileAMatchIsOpenAndWithinRange) {
  match_frame_sink(store(), 10.0);
  EXPECT_FALSE(store().frames.lock()->has_value());

  *store().frames.lock() = FrameSlot{};
  // Of these six only 2000.0 and 16.66 are counted: the range is above 0 and up to 2000 ms, both
  // checked at the edge.
  for (const double ft : {2000.0, 2000.01, 0.0, -3.0, 16.66, 2500.0}) match_frame_sink(store(), ft);
  const FrameSlot slot = **store().frames.lock();
  EXPECT_EQ(slot.match.frames, 2u);
  EXPECT_EQ(slot.tick.frames, 2u);
  // Buckets are 0.05 ms wide: 2000 / 0.05 is 40000, and 16.66 / 0.05 is 333.2, which lands in 333.
  EXPECT_EQ(slot.match.buckets.at(40000), 1u);
  EXPECT_EQ(slot.match.buckets.at(333), 1u);
  EXPECT_DOUBLE_EQ(slot.match.sum_ms, 2016.66);
  // The longest frame of the tick also takes frames that are out of range for the histogram, so
  // 2500 shows here though it is in neither count nor sum.
  EXPECT_DOUBLE_EQ(slot.tick_longest_ms, 2500.0);
}

TEST_F(MatchStoreTest, AnalysisIsOnWhileSwitchedOnOrWhileAMatchIsOpen) {
  EXPECT_FALSE(match_analysis_on(store()));
  // The preference is read by truthiness: a non-empty string switches analysis on, and 0 leaves it
  // off, so the last check passes only because of the open match.
  host_->prefs = Json{{"analysis", "yes"}};
  EXPECT_TRUE(match_analysis_on(store()));
  host_->prefs = Json{{"analysis", 0}};
  store().main.lock()->open = OpenMatch{};
  EXPECT_TRUE(match_analysis_on(store()));
}

}  // namespace
}  // namespace vq::matches
