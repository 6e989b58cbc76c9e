// A folder of a test's own under the system's temporary folder, made empty for each test.
#pragma once

#include <filesystem>
#include <string_view>

namespace vq::test {

// Only for folders the test fills itself: a tree holding links is removed through the link-safe
// helpers of tests/core instead.
inline std::filesystem::path fresh_test_folder(std::string_view name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace vq::test
