/*
 * Edits real settings files and compares their bytes before and after. apply_game_config_edits
 * takes the path of one variant but treats the variants beside it, such as .txt0 and .txt1, as a
 * set: it backs them up, reports the backups, writes the new lines in each one's own encoding and
 * reads the values back. If a write or that verification fails, the whole set returns to its old
 * bytes. The tests follow this order from a plain edit to failures at different steps.
 */
#include "gamesettings/game_config_edits.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "base/file_path.h"
#include "test_folder.h"

namespace vq::gamesettings {
namespace {

namespace fs = std::filesystem;
using base::Json;
using namespace std::string_literals;

// The game's two variants and the backup folder, under a folder of the test's own.
class GameConfigEditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::fresh_test_folder("vq_game_config_edits");
    // Only the name is set here; creating the folder is left to the call under test.
    backups_ = folder_ / "respaldos_juego";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::string write(const std::string& name, const std::string& bytes, int hours_old = 0) {
    const fs::path file = folder_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    // The time is set after the temporary stream has closed, because a later flush would move it
    // to now again.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(hours_old));
    return base::path_to_utf8(file);
  }
  // Stream buffer iterators copy every byte, whitespace and zeros included, so encodings and line
  // endings can be compared exactly.
  static std::string bytes_of(const std::string& file) {
    std::ifstream in(base::path_from_utf8(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static Json edits(const char* text) { return *base::parse_json(text); }
  fs::path folder_;
  fs::path backups_;
};

// Little-endian UTF-16: each character is followed by a zero byte, which is right for ASCII input
// only. The mark is optional because the game's files are tested with and without it.
std::string utf16(std::string_view ascii, bool mark) {
  std::string bytes = mark ? "\xFF\xFE" : "";
  for (const char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

TEST_F(GameConfigEditsTest, EditsOneVariantAndGivesTheOtherTheSameLines) {
  // The UTF-8 variant has more settings, mixed endings and stray bytes; the UTF-16 one has fewer.
  const std::string txt0 = "// \xFF note\r\nA = \"1\" // one of [1, 2]\nB\t= 2\r\nC = \xC3\xA9\xFE\n";
  const std::string txt1 = utf16("A = 1\r\n", true);
  const std::string path0 = write("s.1.0.cod25.txt0", txt0, 2);
  const std::string path1 = write("s.1.0.cod25.txt1", txt1, 1);
  // The call names txt1, which is also the newer file, yet the lines come from txt0, the one with
  // more settings. Z is in neither variant.
  const base::Result<GameConfigEditDone> done = apply_game_config_edits(
      path1, edits(R"([{"uid":"A","to":"2"},{"uid":"B","to":"3"},{"uid":"Z","to":"0"}])"), backups_);
  ASSERT_TRUE(done.ok()) << done.error();
  // A and B count once each although two files were written, and the unknown Z is skipped without
  // an error.
  EXPECT_EQ(done->changed, 2u);
  // Only the characters of the values change: the quotes, the tab, the comment, the mixed line
  // endings and the invalid bytes FF and FE stay as they were.
  EXPECT_EQ(bytes_of(path0), "// \xFF note\r\nA = \"2\" // one of [1, 2]\nB\t= 3\r\nC = \xC3\xA9\xFE\n");
  // The UTF-16 variant holds the same lines, joined by its own CRLF; stray bytes cannot be UTF-16.
  const std::string expected1 = "\xFF\xFE"s + [] {
    std::string units;
    for (const char32_t c : std::u32string_view(
             U"// \uFFFD note\r\nA = \"2\" // one of [1, 2]\r\nB\t= 3\r\nC = \u00e9\uFFFD\r\n")) {
      // Low byte first, so U+FFFD becomes FD FF. One unit per character is enough because every
      // character here lies below U+10000.
      units += static_cast<char>(c & 0xFF);
      units += static_cast<char>(c >> 8);
    }
    return units;
  }();
  EXPECT_EQ(bytes_of(path1), expected1);
  ASSERT_EQ(done->backups.size(), 2u);
  // The named file's backup comes first. Each backup holds its own file's old bytes, not the
  // shared lines.
  EXPECT_EQ(done->backups[0]["path"], path1);
  EXPECT_EQ(bytes_of(done->backups[0]["backup"].get<std::string>()), txt1);
  EXPECT_EQ(bytes_of(done->backups[1]["backup"].get<std::string>()), txt0);
}

TEST_F(GameConfigEditsTest, ASecondEditInTheSameSecondKeepsTheFirstBackup) {
  // Without a mark the encoding has to be recognised from the content, and the edited file must
  // stay without one.
  const std::string original = utf16("A = 1\n", false);
  const std::string path = write("s.1.0.cod25.txt0", original);
  const base::Result<GameConfigEditDone> first =
      apply_game_config_edits(path, edits(R"([{"uid":"A","to":"2"}])"), backups_);
  const base::Result<GameConfigEditDone> second =
      apply_game_config_edits(path, edits(R"([{"uid":"A","to":"3"}])"), backups_);
  ASSERT_TRUE(first.ok() && second.ok());
  // Both calls normally fall within one second, so a name made from the time to the second would
  // repeat and the second backup would overwrite the original text.
  EXPECT_NE(first->backups[0]["backup"], second->backups[0]["backup"]);
  EXPECT_EQ(bytes_of(first->backups[0]["backup"].get<std::string>()), original);
  EXPECT_EQ(bytes_of(second->backups[0]["backup"].get<std::string>()), utf16("A = 2\n", false));
  EXPECT_EQ(bytes_of(path), utf16("A = 3\n", false));
}

// The backups are handed over while the file still holds what they hold, so that they can be on disk
// as the way back before the file changes.
TEST_F(GameConfigEditsTest, TheBackupsAreGivenBeforeTheFileChanges) {
  const std::string path = write("s.txt0", "A = 1\n");
  Json given;
  std::string file_then;
  const base::Result<GameConfigEditDone> done =
      apply_game_config_edits(path, edits(R"([{"uid":"A","to":"2"}])"), backups_, [&](const Json& backups) {
        // Copies are taken inside the callback because the file has other content by the time the
        // call returns.
        given = backups;
        file_then = bytes_of(path);
      });
  ASSERT_TRUE(done.ok()) << done.error();
  EXPECT_EQ(given, done->backups);
  EXPECT_EQ(file_then, "A = 1\n");
  EXPECT_EQ(bytes_of(path), "A = 2\n");
}

TEST_F(GameConfigEditsTest, NothingToChangeWritesNothing) {
  const std::string path = write("s.txt0", "A = 1\n");
  const base::Result<GameConfigEditDone> done =
      apply_game_config_edits(path, edits(R"([{"uid":"Z","to":"2"}])"), backups_);
  ASSERT_TRUE(done.ok());
  EXPECT_EQ(done->changed, 0u);
  EXPECT_TRUE(done->backups.empty());
  // is_empty throws for a path that does not exist, so this also shows that the folder was created
  // even though no backup was needed.
  EXPECT_TRUE(fs::is_empty(backups_));
}

TEST_F(GameConfigEditsTest, AValueThatDoesNotStickPutsEveryFileBack) {
  const std::string txt0 = "A = 1\nB = 1\n";
  const std::string path0 = write("s.1.txt0", txt0, 2);
  const std::string path1 = write("s.1.txt1", "A = 1\n", 1);
  // The file format starts a comment at "//", so the written value reads back as "x" instead of "x
  // // y" and the verification fails after the files were written.
  const base::Result<GameConfigEditDone> done =
      apply_game_config_edits(path0, edits(R"([{"uid":"A","to":"x // y"}])"), backups_);
  EXPECT_EQ(done.error(), "La verificación falló en A; se restauró el archivo.");
  EXPECT_EQ(bytes_of(path0), txt0);
  EXPECT_EQ(bytes_of(path1), "A = 1\n");
}

// The game holds its second variant open for reading only: that write fails and the first variant,
// already written, is put back.
TEST_F(GameConfigEditsTest, ALockedVariantPutsEveryFileBack) {
  const std::string txt0 = "A = 1\r\nB = 1\r\n";
  const std::string txt1 = utf16("A = 1\n", true);
  const std::string path0 = write("s.2.txt0", txt0, 2);
  const std::string path1 = write("s.2.txt1", txt1, 1);
  // Sharing for reading lets the call read and back up this variant, while opening it for writing
  // is refused.
  HANDLE held = CreateFileW(base::path_from_utf8(path1).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const base::Result<GameConfigEditDone> done =
      apply_game_config_edits(path0, edits(R"([{"uid":"A","to":"2"}])"), backups_);
  // Closed before the checks and before TearDown, as Windows does not delete a file held open
  // without delete sharing.
  CloseHandle(held);
  EXPECT_FALSE(done.ok());
  EXPECT_NE(done.error().find("s.2.txt1"), std::string::npos) << done.error();
  // The CRLF endings are back too, so the old bytes were restored rather than the old value
  // written again.
  EXPECT_EQ(bytes_of(path0), txt0);
  EXPECT_EQ(bytes_of(path1), txt1);
}

TEST_F(GameConfigEditsTest, AMissingFileIsAnErrorAndChangesNothing) {
  const base::Result<GameConfigEditDone> done = apply_game_config_edits(
      base::path_to_utf8(folder_ / "gone.txt0"), edits(R"([{"uid":"A","to":"2"}])"), backups_);
  EXPECT_FALSE(done.ok());
  EXPECT_NE(done.error().find("gone.txt0"), std::string::npos) << done.error();
  EXPECT_TRUE(fs::is_empty(backups_));
}

}  // namespace
}  // namespace vq::gamesettings
