// load_configuration reads the program folder through libs/core, which exists on Windows only.
#ifdef _WIN32
#include "common/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "common/configuration.h"
#include "core/data_folder.h"

namespace vq::common {
namespace {

// The tests share one file on disk, the config.json that load_configuration looks for in the
// program folder, so each test has to leave that folder without it.
class ConfigFile : public ::testing::Test {
 protected:
  // remove reports a missing file by returning false, without throwing, so this also works after a
  // test that wrote nothing.
  void TearDown() override { std::filesystem::remove(path_); }
  void write(std::string_view text) {
    // Binary mode keeps the bytes as given, and trunc drops the previous text, so one test can
    // write three files in turn.
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::filesystem::path path_ = core::program_dir() / "config.json";
};

TEST_F(ConfigFile, MissingGivesTheDefaults) {
  std::filesystem::remove(path_);
  EXPECT_EQ(load_configuration(), default_configuration());
}

TEST_F(ConfigFile, IsMergedOverTheDefaults) {
  write(R"({"_note": "x", "port": 9000, "extra": true})");
  const base::Json config = load_configuration();
  EXPECT_EQ(config["port"], 9000);
  EXPECT_FALSE(config.contains("_note"));
  EXPECT_EQ(config["extra"], true);
}

TEST_F(ConfigFile, ByteOrderMarkOrInvalidTextGivesTheDefaults) {
  write("\xEF\xBB\xBF{\"port\": 9000}");
  EXPECT_EQ(load_configuration(), default_configuration());
  write("{\"port\": ");
  EXPECT_EQ(load_configuration(), default_configuration());
  write("[1, 2]");
  EXPECT_EQ(load_configuration(), default_configuration());
}

}  // namespace
}  // namespace vq::common
#endif
