// Opening things on this PC.
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/open_api.h"
#include "base/file_path.h"
#include "common/backend.h"
#include "core/app_window.h"
#include "core/child_process.h"
#include "core/child_start.h"
#include "core/data_folder.h"
#include "core/environment.h"
#include "engine/hardware_monitor.h"
#include "gamesettings/bf6_files.h"

namespace vq::app {

// The limit given to run_program for the shutdown command, apart from the 5 seconds that Windows
// waits before restarting.
constexpr std::uint64_t kShutdownLimitSecs = 20;

bool spawn_hidden(const std::string& program, const std::optional<std::string>& argument) {
  // No argument gives an empty list, which differs from passing one empty argument.
  std::vector<std::string> args;
  if (argument) args.push_back(*argument);
  return spawn_hidden_with(program, args);
}

bool spawn_hidden_with(const std::string& program, const std::vector<std::string>& args) {
  // The child reads from and writes to the null device, with output and errors sharing one handle.
  // `streams` holds bare handles, so both owners must live until start_child_process has returned.
  const core::UniqueHandle input = core::open_null_device(false);
  const core::UniqueHandle output = core::open_null_device(true);
  core::ChildStreams streams{input.get(), output.get(), output.get()};
  // start_child_process returns a value only on failure, so the result is negated to give true for
  // a started program.
  core::StartedChild started;
  // What the player opens or launches stays when the program ends.
  return !core::start_child_process(program, args, streams, core::ChildLife::outlives_program, started)
              .has_value();
}

OpenIo machine_open_io() {
  OpenIo io;
  io.open_url = [](const std::string& target) { return core::open_url(target); };
  io.spawn_hidden = spawn_hidden;
  io.file_exists = [](const std::string& path) {
    // With an error code, a path that is missing or cannot be read answers false instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(base::path_from_utf8(path), error);
  };
  // A program path whose variable is unset or relative names nothing: it would be one under the
  // program's own folder.
  io.expand_env = [](std::string_view text) {
    const std::optional<std::filesystem::path> path = core::expand_env_path(text);
    return path ? base::path_to_utf8(*path) : std::string();
  };
  io.start_hardware_monitor = [] { engine::start_hardware_monitor_thread(core::program_dir()); };
  io.restart_to_firmware = [] {
    // /r with /fw restarts into the firmware's settings, and /t 5 is the delay that the success
    // message announces.
    const core::CmdOutput out = core::run_program("shutdown", {"/r", "/fw", "/t", "5"}, kShutdownLimitSecs);
    return std::make_pair(out.code, out.text);
  };
  // The back end is looked up at each call, so the answer follows the latest cached analysis.
  io.analysis_info = [] { return common::cached_info(common::backend()); };
  io.find_bf6_profile = [] { return gamesettings::find_bf6_profile(); };
  return io;
}

}  // namespace vq::app
