/*
 * Covers the storage layer beneath the other capture operations: cleaning ids, scanning the
 * folder, reading the index and writing captures. A write goes to a staging file beside its target
 * and then takes the target's place, after which the index entry is refreshed. write_capture_gz
 * returns an error that tests false on success, which is why successful calls sit in ASSERT_FALSE.
 * The tests break single steps by putting folders or files in their way.
 */
#include "recorder/capture_store.h"

#include <gtest/gtest.h>

#include "base/gzip.h"
#include "base/py_json.h"
#include "capture_folder.h"

namespace vq::recorder {
namespace {

using base::Json;
using testing::CaptureFolderTest;

// Gives the keys in stored order, which these tests rely on to check where an entry sits.
std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST(SafeCaptureId, KeepsLettersDigitsHyphensAndUnderscores) {
  EXPECT_EQ(safe_capture_id("../../x"), "x");
  EXPECT_EQ(safe_capture_id("20261213_162005_Ranked_map_2"), "20261213_162005_Ranked_map_2");
  // Accented letters count as letters and stay. The space, backslash and colon are removed, not
  // replaced.
  EXPECT_EQ(safe_capture_id("é-ñ a\\b:c"), "é-ñabc");
  // The result can be empty, so a caller cannot assume a usable name.
  EXPECT_EQ(safe_capture_id("./:*?"), "");
}

TEST(IndexMap, RemovalPutsTheLastEntryInItsPlace) {
  Json map = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
  // The last entry, d, fills the place of b. After that c is itself last and simply goes, and an
  // unknown key changes nothing.
  remove_index_entry(map, "b");
  EXPECT_EQ(keys_of(map), (std::vector<std::string>{"a", "d", "c"}));
  remove_index_entry(map, "c");
  EXPECT_EQ(keys_of(map), (std::vector<std::string>{"a", "d"}));
  remove_index_entry(map, "zz");
  EXPECT_EQ(map, (Json{{"a", 1}, {"d", 4}}));
}

using CaptureStore = CaptureFolderTest;

TEST_F(CaptureStore, ScanTakesCapturesOnlyAndPrefersTheCompressedFile) {
  // Staging files are never captures, under today's names and those an older version left.
  for (const char* name : {"b.json.gz", "b.json", "a.json", "indice.json", "indice.tmp", "c.json.tmp",
                           "indice.json.tmp", "d.json.gz.tmp", "x.gz", "notes.txt"}) {
    put_file(name, "{}");
  }
  // Of the ten files two captures remain: a from its plain file and b from its compressed one,
  // which hides b.json. The index is not a capture despite its extension.
  const auto scan = scan_capture_files(folder());
  ASSERT_EQ(scan.size(), 2u);
  EXPECT_EQ(scan.begin()->first, "a");
  EXPECT_EQ(scan.begin()->second.filename(), "a.json");
  EXPECT_EQ(scan.at("b").filename(), "b.json.gz");
  // A missing folder counts as an empty one rather than an error.
  EXPECT_TRUE(scan_capture_files(folder() / "missing").empty());
}

TEST_F(CaptureStore, DamagedIndexReadsEmpty) {
  // Empty text, broken syntax and valid Json that is not an object all read as an empty map, so
  // callers can always index into it.
  for (const char* text : {"", "{bad", "[1, 2]", "\"x\""}) {
    put_file("indice.json", text);
    EXPECT_EQ(read_json_map(recorder_->index_path), Json::object()) << text;
  }
  EXPECT_EQ(read_json_map(folder() / "none.json"), Json::object());
  // NaN is not valid Json, yet it must not cost the whole index: the value alone becomes null.
  put_file("indice.json", R"({"a": {"fps_avg": NaN}})");
  EXPECT_TRUE(read_json_map(recorder_->index_path)["a"]["fps_avg"].is_null());
}

TEST_F(CaptureStore, WriteReplacesTheFileAndRefreshesItsIndexEntryInPlace) {
  put_file("old.json", "{}");
  // The entry to be refreshed comes first, so moving it to the end would be noticed.
  put_file("indice.json", R"({"old": {"id": "old"}, "b": {"id": "b"}})");
  Json capture = {
      {"id", "old"}, {"name", "Señal"}, {"date", "d"}, {"duration", 1.5}, {"events", Json::array()}};
  ASSERT_FALSE(write_capture_gz(*recorder_, "old", capture));

  // The plain file goes once the compressed one is written, leaving a single file for the id.
  EXPECT_FALSE(std::filesystem::exists(folder() / "old.json"));
  const std::string file = read_text("old.json.gz");
  EXPECT_EQ(file.substr(0, 10), base::kGzipHeader);
  std::string expected;
  base::py_json_dumps(capture, ",", ":", expected);
  // The capture is stored with compact separators, whereas the index puts a space after each colon
  // and stays on one line.
  EXPECT_EQ(base::gzip_decompress(file), expected);

  const std::string index = read_text("indice.json");
  EXPECT_EQ(index.find('\n'), std::string::npos);
  const Json map = read_json_map(recorder_->index_path);
  EXPECT_EQ(keys_of(map), (std::vector<std::string>{"old", "b"}));
  EXPECT_EQ(map["old"]["name"], "Señal");
  EXPECT_EQ(map["old"]["events"], 0);
  // The other entry is carried over with its content unchanged.
  EXPECT_NE(index.find("\"b\": {\"id\": \"b\"}"), std::string::npos);

  // The capture still says "old" inside, but the index key follows the id passed in, and a new key
  // goes last.
  ASSERT_FALSE(write_capture_gz(*recorder_, "new", capture));
  EXPECT_EQ(keys_of(read_json_map(recorder_->index_path)), (std::vector<std::string>{"old", "b", "new"}));
}

TEST_F(CaptureStore, WritesAreStagedBesideTheirTargetAndLeaveNoStagingFile) {
  ASSERT_FALSE(write_capture_gz(*recorder_, "a", Json{{"id", "a"}}));
  const std::vector<std::filesystem::path> written(std::filesystem::directory_iterator(folder()), {});
  EXPECT_EQ(written.size(), 2u) << "a.json.gz and indice.json only";

  // A folder in the way of a staging name makes that write fail and leaves its target as it was.
  std::filesystem::create_directories(folder() / "indice.json.tmp" / "inside");
  // Only the index write fails here. The capture itself was saved, so the call still reports
  // success and the index keeps its earlier content.
  ASSERT_FALSE(write_capture_gz(*recorder_, "b", Json{{"id", "b"}}));
  EXPECT_EQ(keys_of(read_json_map(recorder_->index_path)), (std::vector<std::string>{"a"}));
  std::filesystem::create_directories(folder() / "c.json.gz.tmp" / "inside");
  // This time the capture's own staging file is blocked, which is an error, and no target appears.
  EXPECT_TRUE(write_capture_gz(*recorder_, "c", Json{{"id", "c"}}));
  EXPECT_FALSE(std::filesystem::exists(folder() / "c.json.gz"));
}

TEST_F(CaptureStore, FailedWriteLeavesTheIndexAlone) {
  std::filesystem::remove_all(folder());
  // With a regular file in place of the folder nothing can be written inside it, and the failed
  // call must not remove that file.
  std::ofstream(data_ / "capturas") << "a file where the folder should be";
  EXPECT_TRUE(write_capture_gz(*recorder_, "x", Json::object()));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder()));
}

}  // namespace
}  // namespace vq::recorder
