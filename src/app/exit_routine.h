// The one orderly way the program ends (`shutdown_app`): from the tray's exit command
// and from POST /api/quit. Each step is best-effort; the process ends with exit code 0.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/json.h"

namespace vq::app {

// Set once by the exit routine and never cleared: frame capture starts no PresentMon after it.
extern std::atomic<bool> app_exiting;

struct ProcessRow {
  std::uint32_t pid = 0;
  std::uint32_t parent_pid = 0;
  std::string name;
};

// What the exit routine does to the outside world, filled by the start-up from the parts that own it.
// A step whose part is not built yet is left empty and skipped.
struct ExitSteps {
  std::filesystem::path data_dir;
  std::uint32_t own_pid = 0;
  std::function<std::optional<base::Json>(const std::filesystem::path&)> read_json_file;
  std::function<std::vector<ProcessRow>()> list_processes;
  std::function<void(std::uint32_t pid)> kill_process;
  std::function<std::uint32_t()> presentmon_child_pid;  // the PresentMon the program started last; 0: none
  // Ends the program's own PresentMon trace sessions through PresentMon, each waited for within a limit.
  std::function<void()> stop_presentmon_sessions;
  std::function<std::uint32_t()> hardware_monitor_child_pid;  // the monitor the program started; 0: none
  // Asks a process to close through its windows, waits up to a second, then ends it.
  std::function<void(std::uint32_t pid)> close_process;
  std::function<void()> stop_cpu_trace_session;  // the program's left-over CPU trace session
  // The kernel network trace of the watched game: left running, the kernel would go on producing an
  // event for every packet with nobody reading them.
  std::function<void()> stop_net_trace_session;
  std::function<void()> restore_timer_and_affinities;  // both quick, so they come before the record goes
  // A running recording saved as the player's stop saves it; one still in its countdown keeps nothing.
  std::function<void()> save_running_recording;
  // Braked apps put back, the session's file removed, closed apps reopened: may take seconds.
  std::function<void()> release_game_mode;
  std::function<void()> close_app_window;  // posts WM_CLOSE to the browser app window when found
  std::function<void()> close_overlay_window;
  std::function<void()> close_tray;
  // Paused services resumed, closed apps reopened.
  std::function<void()> repair_leftover_changes;
  std::chrono::milliseconds final_pause{400};
  std::function<void()> end_process;  // ends the process with exit code 0; does not return
};

// How a program that cannot go on ends, filled by the start-up.
struct ProgramEndSteps {
  std::function<void(std::string_view text)> log;
  std::function<void(std::string_view text)> show_message;  // waits until the player closes it
  std::function<bool()> english;                            // the pages asked for English
  std::function<void()> exit;                               // the exit routine; does not return
};

// The reason logged, told to the player in a message box in the pages' language, then the end every
// exit takes, which puts back what was changed for play.
void end_program_telling(const ProgramEndSteps& steps, std::string_view reason);

class ExitRoutine {
 public:
  explicit ExitRoutine(ExitSteps steps) : steps_(std::move(steps)) {}

  // Runs the steps once; a second call while they run waits for the process to end, unless it comes
  // from the steps themselves (a stop met on the way out), which cannot wait for their own end: the
  // process ends then and there. `close_app_window` is true for the tray's exit, which also closes the
  // browser window.
  [[noreturn]] void run(bool close_app_window);

  // The steps up to the end of the process (what run does before ending it); for tests.
  void run_steps(bool close_app_window);

 private:
  void remove_own_instance_record();
  void end_started_presentmon(const std::vector<ProcessRow>& processes);
  void end_started_hardware_monitor(const std::vector<ProcessRow>& processes);
  [[noreturn]] void end_process();

  ExitSteps steps_;
  std::atomic<bool> started_{false};
  std::atomic<std::thread::id> runner_{};  // the thread that runs the steps
};

}  // namespace vq::app
