// The program's own PresentMon trace sessions, and the sessions of other capture and overlay tools
// that keep PresentMon from seeing the game.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::frames {

inline constexpr std::string_view kOwnSessionName = "VQControlPM";

// "VQControlPM", or "VQControlPM_<letters and digits of the executable name without .exe>".
std::string presentmon_session_name(std::optional<std::string_view> executable);

// Ends one of the program's sessions through PresentMon itself and waits for it, within a generous
// limit so that a stuck tool cannot hold up start-up or exit.
void stop_presentmon_session(const std::string& presentmon_path, const std::string& session_name);

struct RivalSession {
  std::string name;
  std::string label;
  bool operator==(const RivalSession&) const = default;
};

// The sessions of other tools among the running sessions, labelled, in their order.
std::vector<RivalSession> rival_tool_label(const std::vector<std::string>& session_names);

struct FreedSessions {
  std::vector<std::string> stopped, failed;  // labels, without repeats
};

struct SessionControl {
  std::function<std::vector<std::string>()> list_sessions;  // the running trace sessions
  // Stops one session; the exit code and the command's output.
  std::function<std::pair<int, std::string>(const std::string& name)> stop_session;
};

// The stop that runs logman.exe with a 15 s limit and writes one line per session to the program log.
SessionControl logman_session_control(std::function<std::vector<std::string>()> list_sessions);

FreedSessions free_capture_sessions(const SessionControl& control);

// The reply of POST /api/pm/free: {ok, done, msg, failed}, the message naming what was freed and what
// Windows would not let close.
base::Json pm_free_reply(const FreedSessions& freed);

}  // namespace vq::frames
