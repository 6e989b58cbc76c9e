// POST /api/open with a `target`: a Windows settings page or tool, a driver's control panel, the
// folder of a game's settings file, a page of an allowed vendor site, or a restart into the firmware.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace vq::app {

// What opening needs of the PC.
struct OpenIo {
  std::function<bool(const std::string& target)> open_url;  // the shell's "open"; true when accepted
  // Starts a program without a console window and without waiting; true when it started.
  std::function<bool(const std::string& program, const std::optional<std::string>& argument)> spawn_hidden;
  std::function<bool(const std::string& path)> file_exists;
  std::function<std::string(std::string_view text)> expand_env;
  std::function<void()> start_hardware_monitor;                      // on a thread of its own
  std::function<std::pair<int, std::string>()> restart_to_firmware;  // exit code and output of shutdown
  std::function<base::Json()> analysis_info;                         // the last analysis' `info`, or {}
  std::function<std::optional<std::string>()> find_bf6_profile;
};

OpenIo machine_open_io();

// Whether an https address leads to one of the vendor sites the checks link to. An authority that
// could hide another host (a user part, a backslash, blanks, quotes, control characters or a port
// that is not a number) is refused.
bool allowed_web_address(std::string_view target);

base::Json api_open(const OpenIo& io, std::string_view target);

// Starts a program without a console window, not waiting for it; true when it started.
bool spawn_hidden(const std::string& program, const std::optional<std::string>& argument);
bool spawn_hidden_with(const std::string& program, const std::vector<std::string>& args);

}  // namespace vq::app
