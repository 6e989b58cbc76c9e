#include "core/topic_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/data_folder.h"
#include "core/program_log.h"

namespace vq::core {
namespace {

TEST(LogLine, RoundsHalvesToTheEvenSecond) {
  EXPECT_EQ(log_line_text(100.4, "x"), "100 x\n");
  EXPECT_EQ(log_line_text(100.6, "x"), "101 x\n");
  EXPECT_EQ(log_line_text(100.5, "x"), "100 x\n");
  EXPECT_EQ(log_line_text(101.5, "x"), "102 x\n");
  EXPECT_EQ(log_line_text(-3, "x"), "0 x\n");
  EXPECT_EQ(log_line_text(100.2, "liveboost: reloj de Windows restaurado (juego cerrado)"),
            "100 liveboost: reloj de Windows restaurado (juego cerrado)\n");
}

TEST(LogLine, KeepsLineBreaksOfTheText) { EXPECT_EQ(log_line_text(1, "a\nb"), "1 a\nb\n"); }

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TopicLog, AppendsLinesAndCreatesTheFileButNotTheFolder) {
  const auto folder = std::filesystem::temp_directory_path() / "vq_topic_log_test";
  std::filesystem::remove_all(folder);
  append_log_line(folder / "revision.log", "lost");
  EXPECT_FALSE(std::filesystem::exists(folder));
  std::filesystem::create_directories(folder);
  append_log_line(folder / "revision.log", "uno");
  append_log_line(folder / "revision.log", "dos");
  const std::string text = read_all(folder / "revision.log");
  EXPECT_NE(text.find(" uno\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with(" dos\n"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  std::filesystem::remove_all(folder);
}

TEST(ProgramLog, CreatesTheDataFolderAndAppends) {
  // The data folder of the test program lies beside it in the build tree.
  const auto log = data_dir() / "vqcontrol.log";
  std::filesystem::remove_all(data_dir());
  log_line("primera");
  log_line("segunda");
  const std::string text = read_all(log);
  EXPECT_NE(text.find(" primera\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with(" segunda\n"));
  EXPECT_EQ(data_dir(), program_dir() / "data");
}

}  // namespace
}  // namespace vq::core
