// A back end and an analysis setup made by a test: a temporary data folder, system checks that
// answer what the test hands them, and a clock the test moves.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "analysis/analysis_setup.h"
#include "base/json.h"
#include "common/backend.h"

namespace vq::analysis::testing {

// The random number keeps test processes running side by side apart, and the counter keeps the
// fixtures of one process apart.
inline std::filesystem::path make_temp_folder() {
  static std::atomic<int> counter{0};
  std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("vq-analysis-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path);
  return path;
}

// Creates the parent folders first, since a stream cannot open a file in a missing folder. Binary
// mode keeps the bytes as given, without line-end conversion.
inline void write_file(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct AnalysisFixture {
  AnalysisFixture() {
    view = std::make_shared<common::LiveView>(folder / "ajustes.json");
    backend = std::make_shared<common::Backend>(base::Json::object(), view, folder / "optimizacion.json",
                                                base::Json::object());
    setup.data_dir = folder;
    setup.optimize = backend_optimize_access();
    // Copies checks_result at each call, so a test may change the rows between passes. The lambda
    // holds `this`, so the fixture must stay in place and outlive any pass that uses it.
    setup.run_system_checks = [this](const base::Json&, const std::optional<std::string>&,
                                     std::function<void(std::string_view)>) { return checks_result; };
    // A fixed time with a fraction, so that tests can compare it exactly.
    setup.unix_now = [] { return 1'800'000'000.5; };
    setup.is_admin = [] { return true; };
  }
  ~AnalysisFixture() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal instead of throwing, as an
    // exception leaving a destructor would end the test program.
    std::filesystem::remove_all(folder, ignored);
  }

  std::string revision_log() const { return read_file(setup.revision_log()); }

  std::filesystem::path folder = make_temp_folder();
  common::SharedLiveView view;
  common::SharedBackend backend;
  base::Json checks_result = base::Json::object();
  AnalysisSetup setup;
};

}  // namespace vq::analysis::testing
