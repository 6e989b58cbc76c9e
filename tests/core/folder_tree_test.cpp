/*
 * Checks that deleting a tree never reaches what its links point to. The fixture puts the tree to
 * delete and the user's folder side by side under one root; tests link from the first into the
 * second, delete, and then call expect_users_folder_whole to see that both of the user's files are
 * still there. Where the system may be unable to remove a link, the tests check what must hold
 * either way.
 */
#include "core/folder_tree.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

#include "folder_link.h"

namespace vq::core {
namespace {

namespace fs = std::filesystem;

// A tree to delete and, beside it, a folder of the user's that a link inside the tree points to.
class FolderTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / "vq_folder_tree_test";
    clear();
    fs::create_directories(tree());
    write(users() / "foto.jpg", 3);
    write(users() / "sub" / "nota.txt", 4);
  }
  void TearDown() override { clear(); }

  // The test helper does the cleaning, not remove_tree, so it does not depend on the code under
  // test. It also copes with links left by a broken run.
  void clear() { testing::remove_test_tree(root_); }

  void write(const fs::path& file, std::size_t size) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string(size, 'x');
  }

  void link(const fs::path& at, const fs::path& target) {
    fs::create_directories(at.parent_path());
    // A failed ASSERT leaves only this function; the test goes on, already marked as failed.
    ASSERT_TRUE(testing::make_folder_link(at, target)) << "no link could be made at " << at;
  }

  void expect_users_folder_whole() {
    EXPECT_TRUE(fs::exists(users() / "foto.jpg"));
    EXPECT_TRUE(fs::exists(users() / "sub" / "nota.txt"));
  }

  fs::path tree() const { return root_ / "respaldo"; }
  fs::path users() const { return root_ / "Mis fotos"; }

  fs::path root_;
};

TEST_F(FolderTreeTest, TellsALinkFromTheFolderItPointsTo) {
  link(tree() / "ui" / "enlace", users());
  EXPECT_EQ(entry_kind(tree() / "ui" / "enlace"), EntryKind::link);
  EXPECT_EQ(entry_kind(users()), EntryKind::folder);
  EXPECT_EQ(entry_kind(users() / "foto.jpg"), EntryKind::file);
  EXPECT_EQ(entry_kind(tree() / "nada"), EntryKind::missing);
  // Here the parent is missing too, which Windows reports with a different error than a missing
  // file; both must read as missing.
  EXPECT_EQ(entry_kind(tree() / "nada" / "tampoco"), EntryKind::missing);
  EXPECT_TRUE(is_link(tree() / "ui" / "enlace"));
  // A link to a folder carries the folder attribute as well, so that attribute alone would not
  // tell them apart.
  EXPECT_FALSE(is_real_folder(tree() / "ui" / "enlace"));
}

TEST_F(FolderTreeTest, RemovingATreeNeverEntersALinkInIt) {
  write(tree() / "vqcontrol.exe", 10);
  write(tree() / "ui" / "index.html", 5);
  write(tree() / "ui" / "img" / "logo.png", 5);
  // Windows does not delete a read-only file until the attribute is cleared, so remove_tree has to
  // deal with that itself.
  SetFileAttributesW((tree() / "ui" / "index.html").c_str(), FILE_ATTRIBUTE_READONLY);
  link(tree() / "ui" / "enlace", users());

  const bool gone = remove_tree(tree());
  expect_users_folder_whole();
  EXPECT_FALSE(fs::exists(tree() / "vqcontrol.exe"));
  EXPECT_FALSE(fs::exists(tree() / "ui" / "index.html"));
  EXPECT_FALSE(fs::exists(tree() / "ui" / "img"));
  // Windows removes the junction and with it the tree; Wine cannot remove a Unix link to a folder
  // that holds something, and then the link and the folders above it stay.
  EXPECT_EQ(gone, !entry_exists(tree()));
  // A tree that is not there counts as gone.
  EXPECT_TRUE(remove_tree(tree() / "nada"));
}

TEST_F(FolderTreeTest, ALinkGivenItselfIsRemovedAsALink) {
  link(tree() / "enlace", users());
  (void)remove_tree(tree() / "enlace");
  // Whether the link itself went depends on the system, so only the folder behind it is checked.
  expect_users_folder_whole();
}

TEST_F(FolderTreeTest, EmptiesTheTreeAndCountsWhatStayed) {
  write(tree() / "a.bin", 1000);
  write(tree() / "sub" / "b.bin", 24);
  write(tree() / "locked.bin", 5);
  write(tree() / "readonly.bin", 7);
  SetFileAttributesW((tree() / "readonly.bin").c_str(), FILE_ATTRIBUTE_READONLY);
  link(tree() / "sub" / "enlace", users());
  // Held open without delete sharing, the file cannot go.
  const HANDLE locked = CreateFileW((tree() / "locked.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  std::uint64_t freed = 0;
  std::uint64_t failed = 0;
  delete_tree_contents(tree(), freed, failed);
  // The handle must be closed before TearDown, or the file could not be deleted there either.
  CloseHandle(locked);
  expect_users_folder_whole();
  // 1000 + 24 + 7: the read-only file counts, while the 5 bytes of the locked file and the user's
  // files behind the link do not.
  EXPECT_EQ(freed, 1031u);
  // The locked file is one failure; a link that cannot be removed may add more.
  EXPECT_GE(failed, 1u);
  // Only the contents go; the folder itself stays.
  EXPECT_TRUE(fs::exists(tree()));
  EXPECT_FALSE(fs::exists(tree() / "sub" / "b.bin"));
  EXPECT_FALSE(fs::exists(tree() / "readonly.bin"));
  EXPECT_TRUE(fs::exists(tree() / "locked.bin"));
}

TEST_F(FolderTreeTest, AFolderNamedThroughALinkIsEmptiedButNoLinkBelowIt) {
  const fs::path cache = root_ / "D" / "DXCache";
  write(cache / "a.bin", 10);
  link(cache / "fotos", users());
  link(tree() / "DXCache", cache);
  // Starts at 5 to show that the function adds to the caller's count instead of resetting it: 5 +
  // 10 = 15.
  std::uint64_t freed = 5;
  std::uint64_t failed = 0;
  // The folder named by the caller may itself be a link and is followed, so a.bin goes; "fotos", a
  // link found inside it, is not entered.
  delete_tree_contents(tree() / "DXCache", freed, failed);
  delete_tree_contents(tree() / "nada", freed, failed);
  // A file given in place of a folder is left alone and adds nothing, as does the missing folder
  // before it.
  delete_tree_contents(users() / "foto.jpg", freed, failed);
  expect_users_folder_whole();
  EXPECT_FALSE(fs::exists(cache / "a.bin"));
  EXPECT_EQ(freed, 15u);
}

}  // namespace
}  // namespace vq::core
