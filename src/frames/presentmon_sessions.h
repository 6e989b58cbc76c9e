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

// Every session name PresentMon was started with in this run, in the order first used. A session
// outlives its PresentMon, so the exit routine ends each of them.
void note_started_session(const std::string& session_name);
std::vector<std::string> started_sessions();

// Ends a session an earlier run left, unless this run has started one of that name. The check and the
// stop hold the record, so a capture starting meanwhile waits for the stop instead of being ended by it.
void end_leftover_session(
    const std::function<void(const std::string& presentmon, const std::string& session)>& stop,
    const std::string& presentmon_path, const std::string& session_name);

// The sessions the exit routine ends, each once: the program's own default one, the one earlier
// versions gave Battlefield 6, then every other one this run started.
std::vector<std::string> sessions_to_end_at_exit(const std::vector<std::string>& started);

// The sessions of the served games that are captured by their executable name (those outside the
// Call of Duty family), from a games table: what another process can know of this program's sessions.
std::vector<std::string> served_game_sessions(const base::Json& games);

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
