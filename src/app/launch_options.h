// The command line of the program: its modes and launch options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::app {

// What `--apply-update A B [P]` hands to the update installer, fields in the order given.
struct UpdateRequest {
  std::string first_path;        // A
  std::string second_path;       // B
  std::string version;           // after --version; empty when absent
  std::string from_version;      // after --from-version; empty when absent
  std::uint32_t parent_pid = 0;  // P; 0 when absent or not a number
  bool quiet = false;
  bool no_relaunch = false;
};

struct LaunchOptions {
  std::optional<std::uint16_t> port;  // --port N
  bool no_elevate = false;
  bool no_window = false;
  bool no_tray = false;
  bool startup = false;        // started by the logon task
  bool print_version = false;  // --version outside the update mode
  bool uninstall = false;

  // The app window opens at the end of start-up unless --no-window or --startup.
  bool opens_window() const { return !no_window && !startup; }
};

// The update-installer mode: only when at least two arguments follow the first `--apply-update`.
std::optional<UpdateRequest> read_update_request(const std::vector<std::string>& args);

LaunchOptions read_launch_options(const std::vector<std::string>& args);

// Decimal digits with an optional leading "+", of at most `max`; anything else gives nothing.
std::optional<std::uint64_t> parse_plus_decimal(std::string_view text, std::uint64_t max);

// The first port to try: --port, else the configuration's non-negative integer `port` (low 16 bits),
// else 8765.
std::uint16_t first_port(const LaunchOptions& options, const base::Json& config);

// The ports tried for the server, first port to first port + 19; none when the first is above 65515.
std::vector<std::uint16_t> ports_to_try(std::uint16_t first);

}  // namespace vq::app
