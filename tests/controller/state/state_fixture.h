// A controller-test state over a data folder of its own, with operations the test sets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/json.h"
#include "controller/controller_state.h"
#include "core/state_files.h"

namespace vq::controller {

// Gives a test an empty folder under the temp directory, named after its suite and its own name,
// so tests with different names never share files. SetUp also makes the live view on ajustes.json,
// and make_state builds a state on control.json over that same view, so two states made in one
// test work on the same files. TearDown deletes the folder.
class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    data_ = std::filesystem::temp_directory_path() / "vq-controller" / info->test_suite_name() / info->name();
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
    view_ = std::make_shared<common::LiveView>(data_ / "ajustes.json");
  }
  void TearDown() override { std::filesystem::remove_all(data_); }

  std::shared_ptr<ControllerTestState> make_state(ControllerOperations ops = {}) {
    return std::make_shared<ControllerTestState>(data_ / "control.json", view_, std::move(ops));
  }

  void write_file(const std::string& name, const std::string& text) const {
    ASSERT_FALSE(core::write_file_atomic(data_ / name, text));
  }
  // A file that cannot be read gives the text "<missing>", so a comparison shows it instead of
  // throwing.
  std::string read_file(const std::string& name) const {
    return core::read_file_bytes(data_ / name).value_or("<missing>");
  }

  std::filesystem::path data_;
  common::SharedLiveView view_;
};

inline base::Json json_of(std::string_view text) { return base::parse_json(text).value(); }

}  // namespace vq::controller
