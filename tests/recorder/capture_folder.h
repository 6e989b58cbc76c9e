// A recorder over a fresh data folder of its own, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/state_files.h"
#include "recorder/recorder.h"

namespace vq::recorder::testing {

// Each test gets a folder named after its suite and its own name, so tests do not see each other's
// files. The clock is fixed.
class CaptureFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    data_ = std::filesystem::temp_directory_path() /
            (std::string("vq_recorder_") + info->test_suite_name() + "_" + info->name());
    // Clears what an interrupted run may have left, since TearDown would not have run then.
    std::filesystem::remove_all(data_);
    recorder_ = new_recorder(data_, kDefaultCapturesMaxMb, [] { return 1.8e9; });
  }
  void TearDown() override { std::filesystem::remove_all(data_); }

  std::filesystem::path folder() const { return recorder_->capture_folder; }
  void put_file(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are on disk for the
    // next call. The folder must already exist.
    std::ofstream(folder() / name, std::ios::binary) << bytes;
  }
  std::string read_text(const std::string& name) const {
    return core::read_file_bytes(folder() / name).value_or("<missing>");
  }

  std::filesystem::path data_;
  std::shared_ptr<Recorder> recorder_;
};

}  // namespace vq::recorder::testing
