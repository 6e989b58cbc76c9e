// POST /api/launch: starts the game through the launcher the user plays with: Steam, Battle.net or a
// command of the user's own.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/json.h"

namespace vq::app {

struct LaunchIo {
  std::function<base::Json()> config;         // a copy of the configuration
  std::function<base::Json()> analysis_info;  // the last analysis' `info`, or {}
  std::function<bool(const std::string& url)> open_url;
  std::function<bool(const std::string& program, const std::optional<std::string>& argument)> spawn_hidden;
  // Runs a command line through cmd.exe without waiting; true when cmd started.
  std::function<bool(const std::string& command)> run_command_line;
  std::function<bool(const std::string& path)> file_exists;
};

LaunchIo machine_launch_io();

base::Json api_launch(const LaunchIo& io);

}  // namespace vq::app
