// A back end over a temporary data folder, for the home page's tests.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "base/json.h"
#include "common/backend.h"

namespace vq::home::testing {

inline std::filesystem::path make_temp_folder() {
  static std::atomic<int> counter{0};
  // The random number keeps test programs running at once apart; the counter keeps the folders of
  // one program apart even if that number repeats.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("vq-home-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path);
  return path;
}

inline void write_file(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::create_directories(path.parent_path());
  // Binary mode leaves line ends as given, so the size on disk is the content's length on Windows
  // too.
  std::ofstream(path, std::ios::binary) << content;
}

inline base::Json json(std::string_view text) { return base::parse_json(text).value(); }

struct HomeFixture {
  HomeFixture() {
    view = std::make_shared<common::LiveView>(folder / "ajustes.json");
    backend = std::make_shared<common::Backend>(base::Json::object(), view, folder / "optimizacion.json",
                                                base::Json::object());
  }
  // The body runs before the members go, so the back end still exists while its folder is removed.
  // The error_code form keeps a failed removal from throwing out of the destructor.
  ~HomeFixture() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder = make_temp_folder();
  common::SharedLiveView view;
  common::SharedBackend backend;
};

}  // namespace vq::home::testing
