// The pieces of starting and stopping a capture that decide rather than act: the session a target
// gets, the log's size, and whether a stopped capture's session may still be ended.
#include <fstream>
#include <vector>

#include "base/json_lookup.h"
#include "base/unicode.h"
#include "engine/capture_control.h"
#include "frames/presentmon_sessions.h"

namespace vq::engine {

std::uint64_t SessionClaims::claim(const std::string& name) {
  auto newest = newest_.lock();
  return ++(*newest)[name];
}

bool SessionClaims::is_newest(const std::string& name, std::uint64_t number) const {
  const auto newest = newest_.lock();
  const auto found = newest->find(name);
  return found == newest->end() || found->second == number;
}

SessionChoice choose_session(const CaptureTarget& target, bool is_game) {
  SessionChoice choice;
  // A served game outside the main family is followed by its executable name rather than its pid.
  const bool per_executable = is_game && base::json_bool(base::json_member(target.info, "cod")) == false;
  if (per_executable) {
    if (base::ascii_lower(target.exe) == "bf6.exe") return {.allowed = false};
    choice.executable = target.exe;
  }
  choice.name = frames::presentmon_session_name(choice.executable);
  return choice;
}

void trim_log_file(const std::filesystem::path& log, std::uintmax_t limit, std::uintmax_t keep) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(log, error);
  if (error || size <= limit) return;
  std::vector<char> tail(static_cast<std::size_t>(std::min(keep, size)));
  {
    std::ifstream in(log, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(size - tail.size()));
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return;
  }
  std::ofstream out(log, std::ios::binary | std::ios::trunc);
  out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
}

void end_session_unless_reclaimed(const SessionClaims& claims, const std::string& session_name,
                                  std::uint64_t claim, const std::function<void(double)>& sleep,
                                  const std::function<void()>& end_session) {
  // PresentMon needs a moment after its kill before its session can be ended cleanly.
  constexpr double kSettleSecs = 0.3;
  sleep(kSettleSecs);
  if (claims.is_newest(session_name, claim)) end_session();
}

}  // namespace vq::engine
