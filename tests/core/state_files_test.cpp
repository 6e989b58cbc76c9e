#include "core/state_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace vq::core {
namespace {

class StateFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / "vq_state_files_test";
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void write_raw(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  std::filesystem::path folder_;
};

TEST(StagingPath, ReplacesTheExtensionWithTmp) {
  EXPECT_EQ(staging_path("data/config.json"), std::filesystem::path("data/config.tmp"));
  EXPECT_EQ(staging_path("data/analisis_guardado.json"), std::filesystem::path("data/analisis_guardado.tmp"));
  EXPECT_EQ(staging_path("data/estado"), std::filesystem::path("data/estado.tmp"));
  EXPECT_EQ(staging_path("data/a.b.json"), std::filesystem::path("data/a.b.tmp"));
}

TEST_F(StateFilesTest, WritesCompactJsonInKeyOrderAndLeavesNoTemporaryFile) {
  const auto file = folder_ / "data" / "instancia.json";
  base::Json value = base::Json::object();
  value["port"] = 8765;
  value["pid"] = 512;
  EXPECT_FALSE(write_json_atomic(file, value));
  EXPECT_EQ(read_file_bytes(file), R"({"port":8765,"pid":512})");
  EXPECT_FALSE(std::filesystem::exists(staging_path(file)));

  base::Json other = base::Json::object();
  other["pid"] = 512;
  other["port"] = 8765;
  EXPECT_FALSE(write_json_atomic(file, other));
  EXPECT_EQ(read_file_bytes(file), R"({"pid":512,"port":8765})");
}

TEST_F(StateFilesTest, WritesNanAsNullAndNonAsciiAsUtf8) {
  const auto file = folder_ / "x.json";
  base::Json value = base::Json::object();
  value["v"] = std::nan("");
  value["s"] = "año/€";
  value["d"] = 2.0;
  EXPECT_FALSE(write_json_atomic(file, value));
  EXPECT_EQ(read_file_bytes(file), R"({"v":null,"s":"año/€","d":2.0})");
}

TEST_F(StateFilesTest, ReadsOnlyOneValueWithBlanksAround) {
  const auto file = folder_ / "f.json";
  EXPECT_FALSE(read_json_file(file));
  write_raw(file, "");
  EXPECT_FALSE(read_json_file(file));
  write_raw(file, "{");
  EXPECT_FALSE(read_json_file(file));
  write_raw(file, "\xEF\xBB\xBF{}");
  EXPECT_FALSE(read_json_file(file));
  write_raw(file, " \t{\"b\":1,\"a\":2}\r\n");
  const auto value = read_json_file(file);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->dump(), R"({"b":1,"a":2})");
  write_raw(file, "{} x");
  EXPECT_FALSE(read_json_file(file));
  write_raw(file, "\"\xFF\"");
  EXPECT_FALSE(read_json_file(file));
}

TEST_F(StateFilesTest, WritesAnyTextAndReplacesTheOldContent) {
  const auto file = folder_ / "deep" / "er" / "notes.txt";
  EXPECT_FALSE(write_file_atomic(file, "first"));
  EXPECT_FALSE(write_file_atomic(file, "second\nline"));
  EXPECT_EQ(read_file_bytes(file), "second\nline");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "deep" / "er" / "notes.tmp"));
}

TEST_F(StateFilesTest, AFailedWriteLeavesTheTargetAlone) {
  const auto file = folder_ / "kept.json";
  EXPECT_FALSE(write_file_atomic(file, "old"));
  // A folder where the staging file should go makes the write fail before the rename.
  std::filesystem::create_directories(staging_path(file));
  EXPECT_TRUE(write_file_atomic(file, "new"));
  EXPECT_EQ(read_file_bytes(file), "old");

  // A staged copy that cannot take the target's place (a folder stands there) is not left behind.
  const auto blocked = folder_ / "blocked.json";
  std::filesystem::create_directories(blocked / "inside");
  EXPECT_TRUE(write_file_atomic(blocked, "new"));
  EXPECT_FALSE(std::filesystem::exists(staging_path(blocked)));
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
}

}  // namespace
}  // namespace vq::core
