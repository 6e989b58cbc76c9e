/*
 * Exercises looking up, deleting and renaming stored captures against real files in a temporary
 * folder. Captures are first written with write_capture_gz, which also fills the index, and then
 * edited by id. The assertions read back both the compressed file and the index, because an edit
 * has to keep the two in step. Replies are Json objects with an ok flag and a Spanish message.
 */
#include "recorder/capture_edit.h"

#include <gtest/gtest.h>

#include "base/gzip.h"
#include "capture_folder.h"
#include "recorder/capture_lookup.h"
#include "recorder/capture_store.h"

namespace vq::recorder {
namespace {

using base::Json;
using CaptureEdit = testing::CaptureFolderTest;

// Stats carry version 6, the current one, so that loading a compressed capture has no reason to
// recompute them.
Json capture_named(const std::string& id, const std::string& name) {
  return {{"id", id}, {"name", name}, {"stats", {{"version", 6}}}, {"events", Json::array()}};
}

// Keeps the order in which the index file holds its entries, so callers can check positions as
// well as membership.
std::vector<std::string> index_ids(const Recorder& recorder) {
  std::vector<std::string> ids;
  const Json map = read_json_map(recorder.index_path);
  for (const auto& [key, value] : map.items()) ids.push_back(key);
  return ids;
}

TEST_F(CaptureEdit, LookUpIsConfinedToTheFolderAndPrefersTheCompressedFile) {
  // The id is stripped to its permitted characters before it becomes a path, so the dots and
  // slashes cannot climb out of the folder. When neither file exists, the compressed path is the
  // answer.
  EXPECT_EQ(find_capture_file(*recorder_, "../../x"), folder() / "x.json.gz");
  // Nothing of this id survives the stripping, which leaves just the extension.
  EXPECT_EQ(find_capture_file(*recorder_, "/:."), folder() / ".json.gz");
  put_file("old.json", "{}");
  EXPECT_EQ(find_capture_file(*recorder_, "old"), folder() / "old.json");
  put_file("old.json.gz", "{}");
  EXPECT_EQ(find_capture_file(*recorder_, "old"), folder() / "old.json.gz");
  EXPECT_FALSE(load_capture(*recorder_, "missing"));
  // A file that exists but cannot be decompressed loads as no capture, the same result as a
  // missing one.
  put_file("bad.json.gz", "not gzip");
  EXPECT_FALSE(load_capture(*recorder_, "bad"));
}

TEST_F(CaptureEdit, DeleteRemovesTheFileAndItsEntry) {
  for (const char* id : {"a", "b", "c", "d"})
    ASSERT_FALSE(write_capture_gz(*recorder_, id, capture_named(id, id)));
  EXPECT_EQ(delete_capture(*recorder_, "b"), (Json{{"ok", true}, {"msg", "Captura eliminada."}}));
  EXPECT_FALSE(std::filesystem::exists(folder() / "b.json.gz"));
  // Removal moves the last entry into the gap: a, b, c, d without b becomes a, d, c.
  EXPECT_EQ(index_ids(*recorder_), (std::vector<std::string>{"a", "d", "c"}));

  // Lookup still yields a path for an unknown id, so the failure comes from the file system. Error
  // 2 is its "no such file" code, and the index keeps its three entries.
  const Json unknown = delete_capture(*recorder_, "zz");
  EXPECT_EQ(unknown["ok"], false);
  EXPECT_TRUE(unknown["msg"].get<std::string>().ends_with(" (os error 2)")) << unknown["msg"];
  EXPECT_EQ(index_ids(*recorder_).size(), 3u);
}

TEST_F(CaptureEdit, DeleteAllCountsTheFilesAndEmptiesTheIndex) {
  // With nothing to delete the call still writes an empty index file.
  EXPECT_EQ(delete_all_captures(*recorder_)["msg"], "Se eliminaron 0 capturas.");
  EXPECT_EQ(read_text("indice.json"), "{}");
  for (const char* id : {"a", "b"}) ASSERT_FALSE(write_capture_gz(*recorder_, id, capture_named(id, id)));
  put_file("b.json", "{}");  // hidden by the compressed file of its id, so left in place
  EXPECT_EQ(delete_all_captures(*recorder_), (Json{{"ok", true}, {"msg", "Se eliminaron 2 capturas."}}));
  EXPECT_TRUE(std::filesystem::exists(folder() / "b.json"));
  EXPECT_EQ(read_text("indice.json"), "{}");
}

TEST_F(CaptureEdit, RenameKeepsTheNamePlaceAndCutsLongNames) {
  ASSERT_FALSE(write_capture_gz(*recorder_, "a", capture_named("a", "viejo")));
  const Json done{{"ok", true}, {"msg", "Nombre actualizado."}};
  // One hundred characters go in and sixty are stored, in the file and in the index alike.
  EXPECT_EQ(rename_capture(*recorder_, "a", std::string(100, 'n')), done);
  auto stored = base::gunzip(folder() / "a.json.gz");
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["name"], std::string(60, 'n'));
  // The name is replaced where it stands. Removing and adding it again would move it behind the
  // other keys.
  EXPECT_EQ(stored->begin().key(), "id");
  EXPECT_EQ(std::next(stored->begin()).key(), "name");
  EXPECT_EQ(read_json_map(recorder_->index_path)["a"]["name"], std::string(60, 'n'));

  // A blank name and a value that is not a string are both answered as done, yet the stored name
  // stays as it was.
  EXPECT_EQ(rename_capture(*recorder_, "a", "   "), done);
  EXPECT_EQ(rename_capture(*recorder_, "a", 42), done);
  EXPECT_EQ((*base::gunzip(folder() / "a.json.gz"))["name"], std::string(60, 'n'));
  EXPECT_EQ(rename_capture(*recorder_, "nope", "x"), (Json{{"ok", false}, {"msg", "No existe."}}));
}

// The copied file still says "orig" inside. The rename has to go by the requested file's id,
// otherwise it would overwrite the original instead of the copy.
TEST_F(CaptureEdit, RenameOfACopyWritesTheCopy) {
  ASSERT_FALSE(write_capture_gz(*recorder_, "orig", capture_named("orig", "uno")));
  std::filesystem::copy_file(folder() / "orig.json.gz", folder() / "copia.json.gz");
  rename_capture(*recorder_, "copia", "dos");
  EXPECT_EQ((*base::gunzip(folder() / "orig.json.gz"))["name"], "uno");
  EXPECT_EQ((*base::gunzip(folder() / "copia.json.gz"))["name"], "dos");
  EXPECT_EQ((*base::gunzip(folder() / "copia.json.gz"))["id"], "copia");
}

TEST_F(CaptureEdit, FailedRenameWriteIsReported) {
  ASSERT_FALSE(write_capture_gz(*recorder_, "a", capture_named("a", "viejo")));
  // Stats of another version make the load write the file back; so does the rename. A folder in
  // the way of the staging file makes both fail.
  put_file("a.json.gz", base::gzip_compress(R"({"id":"a","name":"viejo","stats":{"version":6}})"));
  // The nested folder keeps the staging path from being an empty directory, so it can be neither
  // opened as a file nor removed by a plain delete.
  std::filesystem::create_directories(folder() / "a.json.gz.tmp" / "inside");
  const Json out = rename_capture(*recorder_, "a", "nuevo");
  EXPECT_EQ(out["ok"], false);
  EXPECT_TRUE(out["msg"].get<std::string>().starts_with("No se pudo guardar la captura: ")) << out["msg"];
  // The new bytes never reached the target, so the old capture is still readable under its old
  // name.
  EXPECT_EQ((*base::gunzip(folder() / "a.json.gz"))["name"], "viejo");
}

}  // namespace
}  // namespace vq::recorder
