#include <gtest/gtest.h>

#include "app/start_pages.h"
#include "file_helpers.h"
#include "router_test_context.h"

namespace vq::app {
namespace {

namespace fs = std::filesystem;

TEST(StartupPages, TokenThenVersionAreFilledEverywhere) {
  EXPECT_EQ(prepare_index_page("<m t=\"__TOKEN__\">v__VERSION__ __TOKEN__", "ab12"),
            "<m t=\"ab12\">v2.3.107 ab12");
  // The token is filled first, so a token holding the version's mark would be filled too; tokens are hex.
  EXPECT_EQ(prepare_index_page("__TOKEN__", "__VERSION__"), "2.3.107");
  EXPECT_EQ(prepare_index_page("", "ab"), "");
}

TEST(StartupPages, UiFilesAreReadWholeOrEmpty) {
  testing::TempFolder folder("pages");
  testing::write_file(folder.path() / "ui" / "index.html", std::string("a\0b", 3));
  EXPECT_EQ(read_ui_file(folder.path(), "index.html"), std::string("a\0b", 3));
  EXPECT_EQ(read_ui_file(folder.path(), "overlay.html"), "");
}

TEST(StartupPages, EarlierRunFilesAreDeletedAndTheDataFolderMade) {
  testing::TempFolder folder("pages");
  const fs::path data = folder.path() / "a" / "data";
  clear_earlier_run_files(data);
  EXPECT_TRUE(fs::is_directory(data));
  testing::write_file(data / "comparacion.json", "{}");
  testing::write_file(data / "analizador_rwc.json", "{}");
  testing::write_file(data / "ajustes.json", "{}");
  clear_earlier_run_files(data);
  EXPECT_FALSE(fs::exists(data / "comparacion.json"));
  EXPECT_FALSE(fs::exists(data / "analizador_rwc.json"));
  EXPECT_TRUE(fs::exists(data / "ajustes.json"));
}

}  // namespace
}  // namespace vq::app
