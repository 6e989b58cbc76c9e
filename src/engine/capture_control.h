// The engine's side of the frame capture: which process it follows, starting and stopping it, the
// watchdog that restarts a silent capture and the status sentence shown beside the frame numbers.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/guarded.h"
#include "base/json.h"
#include "engine/game_targets.h"
#include "engine/tick.h"
#include "frames/capture_handle.h"

namespace vq::engine {

struct EngineState;

// How many captures of each session name were started. A session's delayed end checks that no newer
// capture took the same name meanwhile, since that one's PresentMon would be cut too.
class SessionClaims {
 public:
  // A new capture of `name`; its number, higher than every earlier one of that name.
  std::uint64_t claim(const std::string& name);
  // Whether the capture numbered `number` is still the newest of `name`.
  bool is_newest(const std::string& name, std::uint64_t number) const;

 private:
  base::Guarded<std::map<std::string, std::uint64_t>> newest_;
};

// The running capture.
struct RunningCapture {
  std::string session_name;
  std::shared_ptr<frames::CaptureHandle> status;
  std::shared_ptr<frames::CaptureStopFlag> stop;
  std::shared_ptr<frames::CaptureChild> child;
  std::uint64_t claim = 0;  // its number among the captures of its session name
};

struct CaptureState {
  std::optional<RunningCapture> running;
  std::vector<std::string> rival_labels;  // other tools' sessions seen at the last silence restart
  double last_restart = 0;                // the last restart or silence line, Unix seconds
  double last_rival_free = 0;             // the last start of the rival auto-free thread
  std::shared_ptr<SessionClaims> claims = std::make_shared<SessionClaims>();
};

void start_capture(EngineState& state);
void stop_capture(EngineState& state);

// Measures another foreground application, or none.
void switch_capture_target(EngineState& state, std::optional<CaptureTarget> target);

// The watchdog; sets the `capture` status text of the frames object.
void capture_watchdog(EngineState& state, const Tick& tick, base::Json& fps);

// The PresentMon whose priority the capture lowered; the exit routine ends it. 0: none yet.
std::atomic<std::uint32_t>& presentmon_pid_cell();

// The program's exit flag, handed over once by start-up: captures start no PresentMon once it is set.
void use_capture_exit_flag(const std::atomic<bool>* exiting);

// The session of a capture for `target`: nothing for Battlefield 6, which allows no capture; else the
// executable name that a per-executable session follows (a served game that is not of the main
// family), or nothing for the default session.
struct SessionChoice {
  bool allowed = true;
  std::optional<std::string> executable;
  std::string name;
};
SessionChoice choose_session(const CaptureTarget& target, bool is_game);

// Keeps a log from growing without end: one larger than `limit` bytes keeps only its last `keep` bytes.
// Errors are ignored.
void trim_log_file(const std::filesystem::path& log, std::uintmax_t limit, std::uintmax_t keep);

// The delayed end of a stopped capture's session: waits, then ends the session unless a newer capture
// of the same name took it.
void end_session_unless_reclaimed(const SessionClaims& claims, const std::string& session_name,
                                  std::uint64_t claim, const std::function<void(double)>& sleep,
                                  const std::function<void()>& end_session);

// What the watchdog knows of one tick.
struct WatchFacts {
  double now = 0;
  bool per_executable = false;  // the capture follows an executable name, not the default session
  bool presentmon_known = true;
  // The target: the game, else the application in front.
  bool has_target = false;
  bool game_target = false;
  std::uint32_t target_pid = 0;
  std::string target_exe;
  std::optional<std::string> game_title;  // the game's `title` when it is a non-empty text
  // The capture's status.
  std::string status_text;
  bool has_output = false;
  double started_at = 0;
  bool presentmon_running = false;  // the status holds PresentMon's process id
  double last_frame = 0;
  bool frames_active = false;  // `active` of the frames object
  std::optional<std::uint32_t> foreground_pid;
};

// What the watchdog does to the world, so that it can be judged on its own.
struct WatchActions {
  std::function<void(std::string_view reason)> restart;         // restart_capture with the reason
  std::function<void(std::string_view line)> log;               // a line of presentmon.log
  std::function<std::vector<std::string>()> list_sessions;      // the running trace sessions
  std::function<void()> start_rival_free;                       // the auto-free thread
  std::function<void(const std::string& session)> end_session;  // ended before the capture's next run
};

// Supervises a running capture and returns its status text.
std::string watch_capture(CaptureState& capture, const WatchFacts& facts, const WatchActions& actions);

// What the status says while no capture runs.
struct IdleFacts {
  std::optional<std::string> game_exe;  // the game target's executable
  bool presentmon_known = false;
  bool bf6_present = false;
  bool ea_anticheat_running = false;
  std::vector<std::string> process_names;  // the tick's process list
};
std::string idle_capture_text(const IdleFacts& facts);

// The wait for other tools' trace sessions, naming them; the reconnecting text when there are none.
std::string rival_wait_text(const std::vector<std::string>& labels);

// The labels of other tools among the running sessions, each once, in order of first appearance.
std::vector<std::string> rival_labels_of(const std::vector<std::string>& sessions);

// The line the auto-free thread logs: both label lists in bracket form.
std::string rival_free_line(const std::vector<std::string>& freed, const std::vector<std::string>& failed);

}  // namespace vq::engine
