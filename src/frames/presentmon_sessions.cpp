/*
 * Names, records and ends trace sessions, both the program's own and those of rival capture tools.
 * Own session names are derived from the game's executable and kept in one locked record, which
 * decides whether a leftover session may be ended and feeds the list for exit. For rivals, the
 * running sessions are matched against a table of name patterns, stopped through a SessionControl,
 * sorted into stopped and failed labels, and turned into a JSON reply with a Spanish message.
 */
#include "frames/presentmon_sessions.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/guarded.h"
#include "base/json_lookup.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "core/child_process.h"
#include "core/program_log.h"

namespace vq::frames {
namespace {

constexpr std::uint64_t kStopSessionLimitSecs = 60;
constexpr std::uint64_t kLogmanLimitSecs = 15;
constexpr std::size_t kLoggedOutputChars = 160;

struct RivalTool {
  std::string_view pattern;
  std::string_view label;
  bool at_start_only = false;
};

// The first match wins, so order matters: "presentmonintt" also contains "presentmon", and the
// general pattern must stay last. Patterns are in lower case because they are compared with
// lowered names. "ocat" counts only at the start, since it also sits inside words such as
// "allocator".
constexpr std::array kRivalTools{
    RivalTool{"exitlag", "ExitLag"},
    RivalTool{"presentmonintt", "Intel PresentMon (ventana)"},
    RivalTool{"pmservice", "Intel PresentMon (servicio)"},
    RivalTool{"pm2_igs", "Intel Graphics Software"},
    RivalTool{"graphicsperfmonitor", "Intel Graphics (monitor de rendimiento)"},
    RivalTool{"dca_pmon", "Intel (monitor de rendimiento)"},
    RivalTool{"frameview", "NVIDIA app (estadísticas)"},
    RivalTool{"capframex", "CapFrameX"},
    RivalTool{"ocat", "OCAT", true},
    RivalTool{"presentmon", "otro PresentMon"},
};

// Plain comparisons do not depend on the locale and accept the negative char values that UTF-8
// bytes can have, which std::isalnum does not.
bool is_ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A linear search keeps the order of first appearance, which a set would lose.
void add_once(std::vector<std::string>& labels, const std::string& label) {
  if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
}

// Created on first use and shared by the functions that note, list and check started sessions.
base::Guarded<std::vector<std::string>>& started_session_record() {
  static base::Guarded<std::vector<std::string>> record;
  return record;
}

std::string joined(const std::vector<std::string>& labels) {
  std::string out;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) out += ", ";
    out += labels[i];
  }
  return out;
}

}  // namespace

// "BF6.exe" becomes "bf6" and gives "VQControlPM_bf6". The loop strips a repeated ending too, so
// "game.exe.exe" gives "VQControlPM_game". Other characters are dropped, so "my-game.exe" and
// "mygame.exe" share one session name.
std::string presentmon_session_name(std::optional<std::string_view> executable) {
  if (!executable) return std::string(kOwnSessionName);
  std::string name = base::ascii_lower(*executable);
  constexpr std::string_view kExe = ".exe";
  while (name.size() >= kExe.size() && name.compare(name.size() - kExe.size(), kExe.size(), kExe) == 0) {
    name.resize(name.size() - kExe.size());
  }
  std::string suffix;
  for (char c : name) {
    if (is_ascii_alnum(c)) suffix += c;
  }
  return fmt::format("{}_{}", kOwnSessionName, suffix);
}

void stop_presentmon_session(const std::string& presentmon_path, const std::string& session_name) {
  core::run_program(presentmon_path, {"--terminate_existing_session", "--session_name", session_name},
                    kStopSessionLimitSecs);
}

void note_started_session(const std::string& session_name) {
  const auto record = started_session_record().lock();
  if (std::find(record->begin(), record->end(), session_name) == record->end())
    record->push_back(session_name);
}

std::vector<std::string> started_sessions() { return started_session_record().snapshot(); }

// `stop` runs with the record locked, so it must not call note_started_session or
// started_sessions. Names are compared without regard to ASCII case.
void end_leftover_session(const std::function<void(const std::string&, const std::string&)>& stop,
                          const std::string& presentmon_path, const std::string& session_name) {
  const auto record = started_session_record().lock();
  const auto same = [&session_name](const std::string& started) {
    return base::ascii_iequals(started, session_name);
  };
  if (std::any_of(record->begin(), record->end(), same)) return;
  stop(presentmon_path, session_name);
}

// With nothing started the result still holds the two fixed names; a started "VQControlPM_bf6" is
// not added again.
std::vector<std::string> sessions_to_end_at_exit(const std::vector<std::string>& started) {
  std::vector<std::string> sessions{std::string(kOwnSessionName), presentmon_session_name("bf6.exe")};
  for (const std::string& session : started) add_once(sessions, session);
  return sessions;
}

// A table that is not an array gives an empty list, an entry without an executable text is passed
// over, and executables that reduce to the same session name give one entry.
std::vector<std::string> served_game_sessions(const base::Json& games) {
  std::vector<std::string> sessions;
  if (!games.is_array()) return sessions;
  for (const base::Json& game : games) {
    const std::optional<std::string_view> exe = base::json_text(base::json_member(game, "exe"));
    if (exe && base::json_bool(base::json_member(game, "cod")) == false)
      add_once(sessions, presentmon_session_name(*exe));
  }
  return sessions;
}

std::vector<RivalSession> rival_tool_label(const std::vector<std::string>& session_names) {
  std::vector<RivalSession> out;
  for (const std::string& name : session_names) {
    const std::string lower = base::to_lower_utf8(name);
    // Own names carry the game's executable, which could contain a rival's pattern, so they are
    // skipped before the table is searched.
    if (lower.starts_with("vqcontrol")) continue;
    for (const RivalTool& tool : kRivalTools) {
      const bool match = tool.at_start_only ? lower.starts_with(tool.pattern)
                                            : lower.find(tool.pattern) != std::string::npos;
      if (match) {
        out.push_back({name, std::string(tool.label)});
        // One label per session, even when several patterns fit; a session that fits none is left
        // out.
        break;
      }
    }
  }
  return out;
}

SessionControl logman_session_control(std::function<std::vector<std::string>()> list_sessions) {
  return SessionControl{
      std::move(list_sessions), [](const std::string& name) {
        // With -ets, logman acts directly on the running trace session. Only the log line is
        // trimmed and cut to 160 characters; the caller gets the full output.
        const core::CmdOutput out = core::run_program("logman.exe", {"stop", name, "-ets"}, kLogmanLimitSecs);
        core::log_line(fmt::format("logman stop {}: código {} {}", name, out.code,
                                   base::utf8_prefix(base::trim_white_space(out.text), kLoggedOutputChars)));
        return std::pair{out.code, out.text};
      }};
}

// Only exit code 0 counts as stopped. Repeats are removed within each list, not across them: if
// one ExitLag session stops and another does not, the label stands in both. A skipped session
// appears in neither.
FreedSessions free_capture_sessions(const SessionControl& control) {
  FreedSessions freed;
  for (const RivalSession& session : rival_tool_label(control.list_sessions())) {
    // The NVIDIA app restarts its statistics session at once; stopping it only costs the user its overlay.
    if (base::to_lower_utf8(session.name).find("frameview") != std::string::npos) continue;
    const int code = control.stop_session(session.name).first;
    add_once(code == 0 ? freed.stopped : freed.failed, session.label);
  }
  return freed;
}

// `ok` is true in all four cases, so a refusal by Windows shows only in `msg` and `failed`. Both
// lists empty means that no stop was tried.
base::Json pm_free_reply(const FreedSessions& freed) {
  std::string msg;
  if (!freed.stopped.empty() && !freed.failed.empty()) {
    msg = fmt::format(
        "Liberado: {}. Windows no dejó cerrar: {}. VQ Control intentará leer los FPS por otro camino.",
        joined(freed.stopped), joined(freed.failed));
  } else if (!freed.stopped.empty()) {
    msg = fmt::format("Listo: se liberaron {}. Los FPS aparecen en unos segundos.", joined(freed.stopped));
  } else if (!freed.failed.empty()) {
    msg = fmt::format("Windows no dejó cerrar: {}. VQ Control intentará leer los FPS por otro camino.",
                      joined(freed.failed));
  } else {
    msg = "No había sesiones que liberar.";
  }
  // Starts from an explicit array so that an empty list is sent as [] and not as null.
  const auto labels = [](const std::vector<std::string>& list) {
    base::Json out = base::Json::array();
    for (const std::string& label : list) out.push_back(label);
    return out;
  };
  return base::Json{{"ok", true},
                    {"done", labels(freed.stopped)},
                    {"msg", std::move(msg)},
                    {"failed", labels(freed.failed)}};
}

}  // namespace vq::frames
