#include "gamesettings/settings_file_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/file_path.h"
#include "core/file_times.h"

namespace vq::gamesettings {
namespace {

namespace fs = std::filesystem;

// The store package's folder under a LOCALAPPDATA of the test's own; the other places of the user
// may hold anything, so the test looks only at files under its own folder.
class SettingsFileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / "vq_settings_search";
    fs::remove_all(root_);
    players_ =
        root_ / "Packages" / "Game_1" / "LocalCache" / "Local" / "Activision" / "Call of Duty" / "players";
    fs::create_directories(players_ / "sub");
    _putenv_s("LOCALAPPDATA", base::path_to_utf8(root_).c_str());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  void write(const fs::path& file, int hours_old) {
    std::ofstream(file, std::ios::binary) << "A = 1\n";
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(hours_old));
  }
  std::vector<std::string> own_files() {
    std::vector<std::string> names;
    const std::string prefix = base::path_to_utf8(players_);
    for (const base::Json& file : find_game_config_files()) {
      const std::string path = file["path"].get<std::string>();
      if (path.starts_with(prefix)) names.push_back(path.substr(prefix.size()));
    }
    return names;
  }
  fs::path root_;
  fs::path players_;
};

TEST_F(SettingsFileSearchTest, FindsTheSettingsFilesNewestFirst) {
  write(players_ / "options.3.cod22.txt0", 5);
  write(players_ / "s.1.0.cod25.txt0", 1);
  write(players_ / "s.1.0.cod25.txt1", 2);
  write(players_ / "s.1.0.cod25_bu.txt", 0);
  write(players_ / "s.1.0.cod24.txt", 3);
  write(players_ / ".hidden.txt0", 0);
  write(players_ / "sub" / "s.2.0.cod25.txt", 4);
  const std::vector<std::string> expected = {"\\s.1.0.cod25.txt0", "\\s.1.0.cod25.txt1", "\\s.1.0.cod24.txt",
                                             "\\sub\\s.2.0.cod25.txt", "\\options.3.cod22.txt0"};
  EXPECT_EQ(own_files(), expected);

  const std::string chosen = base::path_to_utf8(players_ / "s.1.0.cod25.txt0");
  EXPECT_EQ(config_file_variants(chosen),
            (std::vector<std::string>{chosen, base::path_to_utf8(players_ / "s.1.0.cod25.txt1")}));
  const GameConfigChoice named = choose_game_config_file(chosen, {});
  EXPECT_EQ(named.path, chosen);
  ASSERT_EQ(named.files.size(), 1u);
  EXPECT_FALSE(named.files[0].contains("size"));
  // A folder is no file of the caller's: the search chooses.
  EXPECT_TRUE(choose_game_config_file(base::path_to_utf8(players_), {}).path.has_value());
}

// The game writes its .txt0 and .txt1 files within one second; the one written last is the newer
// even when it is found after the other.
TEST_F(SettingsFileSearchTest, FilesWrittenInOneSecondKeepTheirOrder) {
  const fs::path first = players_ / "s.1.0.cod25.txt0";
  const fs::path last = players_ / "s.1.0.cod25.txt1";
  constexpr std::uint64_t kSecond = 10000000;
  const std::uint64_t second = 116444736000000000ull + 1767225600ull * kSecond;
  for (const auto& [file, ticks] :
       {std::pair{first, second + kSecond / 10}, std::pair{last, second + kSecond / 2}}) {
    std::ofstream(file, std::ios::binary) << "A = 1\n";
    ASSERT_TRUE(core::set_file_times(file, {ticks, ticks}).ok());
  }
  EXPECT_EQ(own_files(), (std::vector<std::string>{"\\s.1.0.cod25.txt1", "\\s.1.0.cod25.txt0"}));
  const GameConfigChoice named = choose_game_config_file(base::path_to_utf8(last), {});
  ASSERT_EQ(named.files.size(), 1u);
  EXPECT_NEAR(named.files[0]["mtime"].get<double>(), 1767225600.5, 1e-6);
}

}  // namespace
}  // namespace vq::gamesettings
