// A fixture that points the test PC's driver stand-in at a profile file of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vq::driver {

class DriverStandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vq_driver_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removes what an interrupted run may have left behind.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    _putenv_s("VQ_NVAPI_STANDIN_FILE", profiles().string().c_str());
    // Setting an empty value removes the variable, so no options carry over.
    _putenv_s("VQ_NVAPI_STANDIN", "");
  }
  void TearDown() override {
    _putenv_s("VQ_NVAPI_STANDIN_FILE", "");
    _putenv_s("VQ_NVAPI_STANDIN", "");
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path profiles() const { return folder_ / "profiles.txt"; }
  std::filesystem::path blocked() const { return folder_ / "nv_bloqueados.json"; }
  // Replaces the earlier options; it does not add to them.
  static void tell(const char* options) { _putenv_s("VQ_NVAPI_STANDIN", options); }
  // Overwrites the whole file, and the temporary stream closes before returning.
  void store(const std::string& text) const { std::ofstream(profiles(), std::ios::binary) << text; }
  static std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string stored() const { return read(profiles()); }

  std::filesystem::path folder_;
};

}  // namespace vq::driver
