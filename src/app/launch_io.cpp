// Launching on this PC.
#include <filesystem>
#include <system_error>

#include "app/launch_api.h"
#include "app/open_api.h"
#include "base/file_path.h"
#include "common/backend.h"
#include "core/app_window.h"

namespace vq::app {

LaunchIo machine_launch_io() {
  LaunchIo io;
  io.config = [] { return common::backend().config.snapshot(); };
  io.analysis_info = [] { return common::cached_info(common::backend()); };
  io.open_url = [](const std::string& url) { return core::open_url(url); };
  io.spawn_hidden = spawn_hidden;
  io.run_command_line = [](const std::string& command) { return spawn_hidden_with("cmd", {"/C", command}); };
  io.file_exists = [](const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(base::path_from_utf8(path), error);
  };
  return io;
}

}  // namespace vq::app
