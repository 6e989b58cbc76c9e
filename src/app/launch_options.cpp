#include "app/launch_options.h"

#include <algorithm>

#include "app/app_info.h"
#include "base/json_lookup.h"

namespace vq::app {
namespace {

bool has_flag(const std::vector<std::string>& args, std::string_view flag) {
  return std::find(args.begin(), args.end(), flag) != args.end();
}

// The argument right after the first occurrence of `option`; nothing when absent or last.
std::optional<std::string> value_after(const std::vector<std::string>& args, std::string_view option) {
  const auto found = std::find(args.begin(), args.end(), option);
  if (found == args.end() || found + 1 == args.end()) return std::nullopt;
  return *(found + 1);
}

}  // namespace

std::optional<std::uint64_t> parse_plus_decimal(std::string_view text, std::uint64_t max) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<UpdateRequest> read_update_request(const std::vector<std::string>& args) {
  const auto at =
      static_cast<std::size_t>(std::find(args.begin(), args.end(), "--apply-update") - args.begin());
  if (at + 2 >= args.size()) return std::nullopt;
  UpdateRequest request;
  request.first_path = args[at + 1];
  request.second_path = args[at + 2];
  if (at + 3 < args.size()) {
    request.parent_pid = static_cast<std::uint32_t>(parse_plus_decimal(args[at + 3], UINT32_MAX).value_or(0));
  }
  request.version = value_after(args, "--version").value_or("");
  request.from_version = value_after(args, "--from-version").value_or("");
  request.quiet = has_flag(args, "--quiet");
  request.no_relaunch = has_flag(args, "--no-relaunch");
  return request;
}

LaunchOptions read_launch_options(const std::vector<std::string>& args) {
  LaunchOptions options;
  if (const auto text = value_after(args, "--port")) {
    if (const auto port = parse_plus_decimal(*text, 65535)) options.port = static_cast<std::uint16_t>(*port);
  }
  options.no_elevate = has_flag(args, "--no-elevate");
  options.no_window = has_flag(args, "--no-window");
  options.no_tray = has_flag(args, "--no-tray");
  options.startup = has_flag(args, "--startup");
  options.print_version = has_flag(args, "--version");
  options.uninstall = has_flag(args, "--uninstall");
  return options;
}

std::uint16_t first_port(const LaunchOptions& options, const base::Json& config) {
  if (options.port) return *options.port;
  if (const auto port = base::json_uint(base::json_member(config, "port"))) {
    return static_cast<std::uint16_t>(*port & 0xFFFF);
  }
  return kDefaultPort;
}

}  // namespace vq::app
