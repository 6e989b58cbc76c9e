// Starting, stopping and switching the frame capture on the engine thread, and the short threads
// around a capture.
#include "engine/capture_control.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "base/clock.h"
#include "core/processes.h"
#include "core/thread.h"
#include "core/topic_log.h"
#include "engine/engine_state.h"
#include "frames/presentmon_launch.h"
#include "frames/presentmon_reader.h"
#include "frames/presentmon_sessions.h"

namespace vq::engine {
namespace {

// Handed to trim_log_file before a capture starts: a limit of 2 MiB and 512 KiB to keep.
constexpr std::uintmax_t kLogLimitBytes = 2'097'152;
constexpr std::uintmax_t kLogKeptBytes = 524'288;
// PresentMon runs a few seconds before its process is lowered, so its start is not slowed.
constexpr auto kPriorityDelay = std::chrono::seconds(4);

// Points to a flag owned elsewhere and is null until use_capture_exit_flag sets it.
std::atomic<const std::atomic<bool>*> g_exit_flag{nullptr};

void sleep_secs(double secs) { std::this_thread::sleep_for(std::chrono::duration<double>(secs)); }

std::filesystem::path presentmon_log(const EngineState& state) {
  return state.start.data_dir / "presentmon.log";
}

// The game, else the application in front, with whether it is the game.
std::optional<std::pair<CaptureTarget, bool>> current_target(const EngineState& state) {
  // The game wins over the application in front, so a new foreground application does not become
  // the target while a game is followed.
  if (state.targets.game) return std::pair{*state.targets.game, true};
  if (state.targets.foreground) return std::pair{*state.targets.foreground, false};
  return std::nullopt;
}

// Lowers the priority of the run's PresentMon once it has started and records it for the exit routine.
void presentmon_priority_thread(const std::shared_ptr<frames::CaptureHandle>& status) {
  std::this_thread::sleep_for(kPriorityDelay);
  // The lock is held to the end, so the recorded pid cannot change between the check, the priority
  // call and the store. A run with no pid after the delay is left alone.
  const auto locked = status->state.lock();
  if (!locked->presentmon_pid) return;
  core::set_process_eco(*locked->presentmon_pid, false);
  presentmon_pid_cell().store(*locked->presentmon_pid);
}

}  // namespace

// Holds 0 until a PresentMon pid has been stored. It is atomic because a detached thread writes
// it.
std::atomic<std::uint32_t>& presentmon_pid_cell() {
  static std::atomic<std::uint32_t> pid{0};
  return pid;
}

// The flag must outlive every reader thread. Each reader loads the pointer when its thread begins,
// so a later change does not reach a running one.
void use_capture_exit_flag(const std::atomic<bool>* exiting) { g_exit_flag.store(exiting); }

void start_capture(EngineState& state) {
  const auto target = current_target(state);
  // A second call during a capture does nothing; changing target therefore needs stop_capture
  // first.
  if (!target || !state.start.presentmon_path || state.capture.running) return;
  const std::filesystem::path log = presentmon_log(state);
  trim_log_file(log, kLogLimitBytes, kLogKeptBytes);
  const double now = base::now_unix_secs();
  frames::reset_frame_stats(state.hub(), now);
  const SessionChoice session = choose_session(target->first, target->second);
  // The refusal comes before anything is claimed or started, but after the frame statistics were
  // reset, so no figures of an earlier target remain.
  if (!session.allowed) return;

  // Status, stop flag and child are shared pointers because the engine state and the detached
  // threads use them together, and a thread may go on after stop_capture has let go of its own.
  RunningCapture running{session.name, std::make_shared<frames::CaptureHandle>(now),
                         std::make_shared<frames::CaptureStopFlag>(false),
                         std::make_shared<frames::CaptureChild>(), state.capture.claims->claim(session.name)};
  frames::CaptureTarget reader{*state.start.presentmon_path,
                               session.name,
                               log,
                               session.executable,
                               target->first.pid,
                               state.start.hub,
                               running.status,
                               running.stop,
                               running.child};
  core::start_detached_thread("presentmon", [reader = std::move(reader)] {
    frames::presentmon_reader(
        reader, frames::default_reader_services(frames::presentmon_launcher(), g_exit_flag.load()));
  });
  core::start_detached_thread("presentmon-prioridad",
                              [status = running.status] { presentmon_priority_thread(status); });
  // Comes last because it empties `running`, from which the reader and the priority thread took
  // their copies above.
  state.capture.running = std::move(running);
}

void stop_capture(EngineState& state) {
  if (!state.capture.running) return;
  const RunningCapture running = std::move(*state.capture.running);
  // Moving the value out leaves the optional engaged, so without this reset start_capture would
  // still see a running capture and return.
  state.capture.running.reset();
  // Raised before the process is killed, so the stop request is already visible when the reader
  // loses its PresentMon.
  running.stop->store(true);
  frames::kill_capture_process(*running.child);
  if (state.start.presentmon_path) {
    // Ending the session is left to its own thread, so the engine does not wait for it. The claim
    // goes along because a new capture may take the same session name meanwhile, and ending the
    // session then would cut that one off.
    core::start_detached_thread(
        "presentmon-fin-sesion", [path = *state.start.presentmon_path, name = running.session_name,
                                  claims = state.capture.claims, claim = running.claim] {
          end_session_unless_reclaimed(*claims, name, claim, sleep_secs,
                                       [&] { frames::stop_presentmon_session(path, name); });
        });
  }
}

void switch_capture_target(EngineState& state, std::optional<CaptureTarget> target) {
  if (!target) {
    stop_capture(state);
    state.targets.foreground.reset();
    frames::reset_frame_stats(state.hub(), base::now_unix_secs());
    return;
  }
  // Logged before `target` is moved into the state below.
  core::append_log_line(presentmon_log(state),
                        fmt::format("app al frente: {} (pid {})", target->exe, target->pid));
  // The old capture must stop before the new start, which returns at once while one is running.
  // With `memory.active` false the target is only remembered and nothing starts.
  stop_capture(state);
  state.targets.foreground = std::move(target);
  if (state.memory.active) start_capture(state);
}

}  // namespace vq::engine
