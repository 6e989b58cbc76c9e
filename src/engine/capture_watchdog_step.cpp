// The watchdog step of the tick: gathers what it knows of the capture and the desktop, and lets the
// watchdog act through the capture's own controls.
#include <cmath>

#include "base/json_lookup.h"
#include "core/desktop.h"
#include "core/thread.h"
#include "core/topic_log.h"
#include "engine/capture_control.h"
#include "engine/engine_state.h"
#include "frames/presentmon_sessions.h"
#include "sys/trace_sessions.h"

namespace vq::engine {
namespace {

// A missing, non-text or empty title gives nothing, which lets the watchdog fall back to its
// generic wording. The text is copied because json_text returns only a view.
std::optional<std::string> game_title(const CaptureTarget& game) {
  const std::optional<std::string_view> title = base::json_text(base::json_member(game.info, "title"));
  if (!title || title->empty()) return std::nullopt;
  return std::string(*title);
}

IdleFacts idle_facts(const EngineState& state) {
  IdleFacts facts;
  // Only a game fills this in; an application in front leaves it empty, which idle_capture_text
  // reads as no game.
  if (state.targets.game) facts.game_exe = state.targets.game->exe;
  facts.presentmon_known = state.start.presentmon_path.has_value();
  facts.bf6_present = state.targets.bf6_present;
  facts.ea_anticheat_running = state.targets.ea_anticheat_running;
  for (const core::ProcInfo& process : state.processes.list) facts.process_names.push_back(process.name);
  return facts;
}

WatchFacts watch_facts(const EngineState& state, const RunningCapture& running, const Tick& tick,
                       const base::Json& fps) {
  WatchFacts facts;
  facts.now = tick.now;
  // Any session name other than the default one marks a per-executable capture, which the watchdog
  // logs but never restarts.
  facts.per_executable = running.session_name != frames::kOwnSessionName;
  facts.presentmon_known = state.start.presentmon_path.has_value();
  // The game wins over the application in front. The game_target flag below relies on this order:
  // whenever a game is set, it is also the target.
  const CaptureTarget* target = state.targets.game         ? &*state.targets.game
                                : state.targets.foreground ? &*state.targets.foreground
                                                           : nullptr;
  if (target) {
    facts.has_target = true;
    facts.game_target = state.targets.game.has_value();
    facts.target_pid = target->pid;
    facts.target_exe = target->exe;
    if (facts.game_target) facts.game_title = game_title(*target);
  }
  // One snapshot supplies the text, the output flag, the start time and the process id, so they
  // are read together rather than field by field.
  const frames::CaptureStatus status = running.status->state.snapshot();
  facts.status_text = status.status;
  facts.has_output = status.has_output;
  facts.started_at = status.started_at;
  facts.presentmon_running = status.presentmon_pid.has_value();
  facts.last_frame = frames::last_frame_time(state.hub());
  // A missing active field counts as not active, so this must be read after the frames object has
  // been filled for the tick.
  facts.frames_active = base::json_bool(base::json_member(fps, "active")) == true;
  facts.foreground_pid = core::foreground_pid();
  return facts;
}

// Frees other tools' sessions the way the "Liberar ahora" button does, and logs what came of it.
void rival_autofree_thread(const std::filesystem::path& log) {
  const frames::FreedSessions freed =
      frames::free_capture_sessions(frames::logman_session_control(sys::list_trace_sessions));
  core::append_log_line(log, rival_free_line(freed.stopped, freed.failed));
}

// The restart and end_session actions hold a reference to the running capture, so the returned
// object must not outlive it; capture_watchdog uses it within a single call. The log path is
// captured by value instead.
WatchActions watch_actions(const EngineState& state, const RunningCapture& running) {
  const std::filesystem::path log = state.start.data_dir / "presentmon.log";
  return WatchActions{
      [&running, log](std::string_view reason) {
        frames::restart_capture(*running.status, *running.child, reason, log);
      },
      [log](std::string_view line) { core::append_log_line(log, line); },
      [] { return sys::list_trace_sessions(); },
      [log] { core::start_detached_thread("presentmon-rivales", [log] { rival_autofree_thread(log); }); },
      [&running](const std::string& session) {
        // The watchdog calls this before restart, so the request is in place when the next run
        // begins.
        frames::end_session_before_next_run(*running.child, session);
      },
  };
}

}  // namespace

void capture_watchdog(EngineState& state, const Tick& tick, base::Json& fps) {
  std::string text;
  if (!state.capture.running) {
    text = idle_capture_text(idle_facts(state));
  } else {
    // This reference points into the same state.capture that watch_capture changes. It stays valid
    // because the watchdog updates only the restart times and rival labels, never the running
    // member; resetting that during the call would leave it dangling.
    const RunningCapture& running = *state.capture.running;
    text =
        watch_capture(state.capture, watch_facts(state, running, tick, fps), watch_actions(state, running));
  }
  fps["capture"] = std::move(text);
  // Without PresentMon no frames ever come: the pages say so instead of waiting for them.
  fps["presentmon"] = state.start.presentmon_path.has_value();
}

}  // namespace vq::engine
