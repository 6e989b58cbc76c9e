/*
 * Takes a settings file from its path through decoding and parsing to the finished analysis
 * object. The fixture writes files with exact bytes into a fresh folder and names them in
 * game_config_file, so those tests depend on nothing else on the disk. The last suite gives no
 * path and lets the analysis find the file itself, so it passes only on a PC that holds that file.
 */
#include "gamesettings/game_config_analysis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/file_path.h"
#include "gamesettings/config_text.h"
#include "test_folder.h"

namespace vq::gamesettings {
namespace {

namespace fs = std::filesystem;
using base::Json;

class GameConfigAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::fresh_test_folder("vq_game_config_analysis"); }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code does not throw, so a file that cannot be deleted does not
    // fail a test whose checks passed.
    fs::remove_all(folder_, ignored);
  }
  std::string write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps "\n" from becoming "\r\n" on Windows. The temporary stream closes at the
    // end of this statement, so the file is complete before its path is used.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return base::path_to_utf8(folder_ / name);
  }
  fs::path folder_;
};

TEST_F(GameConfigAnalysisTest, AnalysesTheNamedFile) {
  // The length is given because the text holds zero bytes, at the first of which a plain C string
  // would end: 2 bytes of mark plus 12 characters of 2 bytes make 26.
  const std::string path = write("s.1.0.cod25.txt0", std::string("\xFF\xFE"
                                                                 "V\0S\0y\0n\0c\0 \0=\0 \0O\0n\0\r\0\n\0",
                                                                 26));
  const Json analysis =
      analyze_game_config(Json::object({{"game_config_file", path}, {"_cfg_game_name", "BO7"}}),
                          Json::object({{"vendor", "nvidia"}}));
  EXPECT_EQ(analysis["path"], path);
  EXPECT_EQ(analysis["game"], "BO7");
  ASSERT_EQ(analysis["files"].size(), 1u);
  EXPECT_EQ(analysis["files"][0]["name"], "s.1.0.cod25.txt0");
  ASSERT_EQ(analysis["checks"].size(), 1u);
  EXPECT_EQ(analysis["checks"][0]["id"], "cfg_VSync");
  EXPECT_TRUE(analysis.contains("mtime"));
  EXPECT_FALSE(analysis.contains("error"));
  std::vector<std::string> keys;
  for (const auto& [key, value] : analysis.items()) keys.push_back(key);
  // The members are compared in the order they were added, so moving one in the analysis fails
  // here as surely as dropping one.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"path", "game", "files", "entries", "checks", "worker", "snapshot",
                                      "render", "facts", "mtime", "fps_cap", "fps_cap_hints"}));
}

TEST_F(GameConfigAnalysisTest, OneOddCommentHidesNoSettingOfTheFile) {
  // "0.1.2 to 1" has the shape of a range, but its first part is no number. Neither this entry nor
  // the one after it may be lost for that.
  const std::string path = write("s.1.0.cod25.txt0",
                                 "VideoMemoryScale = 0.55 // 0.1.2 to 1\n"
                                 "VSync = Enabled // one of [Disabled, Enabled]\n");
  // A null context is accepted: the entries are still read and judged without facts about the PC.
  const Json analysis = analyze_game_config(Json::object({{"game_config_file", path}}), Json(nullptr));
  EXPECT_FALSE(analysis.contains("error"));
  ASSERT_EQ(analysis["entries"].size(), 2u) << base::json_compact(analysis);
  EXPECT_EQ(analysis["entries"][0]["value"], "0.55");
  std::vector<std::string> judged;
  for (const Json& row : analysis["checks"]) judged.push_back(row["id"].get<std::string>());
  EXPECT_NE(std::find(judged.begin(), judged.end(), "cfg_VSync"), judged.end()) << base::json_compact(judged);
}

// A file that cannot be read says why in the system's own words, as the player's Windows prints them,
// and not in the C library's English.
TEST_F(GameConfigAnalysisTest, AnUnreadableFileGivesTheSystemsReason) {
  // Windows reports 2 for a file that does not exist and 5, access denied, when a folder is opened
  // as if it were a file.
  for (const fs::path& file : {folder_ / "missing.txt0", folder_}) {
    const base::Result<std::string> text = decode_config_text(file);
    ASSERT_FALSE(text);
    EXPECT_TRUE(text.error().starts_with(base::path_to_utf8(file) + ": ")) << text.error();
    EXPECT_TRUE(text.error().ends_with(file == folder_ ? " (os error 5)" : " (os error 2)")) << text.error();
  }
}

// The test PC holds the player's settings files in Documents: the newer UTF-16 one is judged.
TEST(GameConfigAnalysisOnThePc, JudgesThePlayersSettingsFile) {
  // The facts about the PC are fixed here rather than measured, so the verdicts vary only with the
  // settings file.
  const Json context = *base::parse_json(
      R"({"vendor":"nvidia","vram_gb":12,"max_hz":144,"topo":{"cores":8,"threads":16,"fast_threads":16,"smt":true}})");
  const Json analysis = analyze_game_config(Json::object(), context);
  // Stops the test if no file was found, since get<std::string>() on a null path would throw.
  ASSERT_TRUE(analysis["path"].is_string()) << base::json_compact(analysis);
  EXPECT_TRUE(analysis["path"].get<std::string>().ends_with("\\Call of Duty\\players\\s.1.0.cod25.txt0"))
      << analysis["path"];
  EXPECT_FALSE(analysis.contains("error"));
  EXPECT_EQ(analysis["worker"]["status"], "red");
  // 16 fast threads at two per core are 8 cores, the upper end of the accepted range.
  EXPECT_EQ(analysis["worker"]["ok_hi"], 8);
  EXPECT_EQ(analysis["render"]["mode"], "Calidad");
  EXPECT_EQ(analysis["facts"]["gpuname"], "NVIDIA GeForce RTX 4070");
  EXPECT_GE(analysis["checks"].size(), 10u);
  EXPECT_EQ(analysis["checks"][0]["status"], "red");
}

}  // namespace
}  // namespace vq::gamesettings
