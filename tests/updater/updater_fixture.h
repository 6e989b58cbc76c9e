// A program folder of its own for each test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/json.h"
#include "core/state_files.h"

namespace vq::updater {

class ProgramFolderTest : public ::testing::Test {
 protected:
  // The folder takes only the test's name, so tests that share a name must not run at the same
  // time. Wiping it first clears what a killed run left behind.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vq_updater_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line ends as given, and the temporary stream closes the file at the end of
    // the statement.
    std::ofstream(file, std::ios::binary) << text;
  }
  // A missing file reads as empty text rather than failing.
  static std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path update_folder() const { return folder_ / "data" / "actualizacion"; }

  std::filesystem::path folder_;
};

}  // namespace vq::updater
