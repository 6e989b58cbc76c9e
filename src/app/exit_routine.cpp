#include "app/exit_routine.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "app/instance_record.h"
#include "base/unicode.h"
#include "common/translation.h"

namespace vq::app {

std::atomic<bool> app_exiting{false};

namespace {

bool starts_with_presentmon(std::string_view name) {
  return base::ascii_lower(name).starts_with("presentmon");
}

}  // namespace

void end_program_telling(const ProgramEndSteps& steps, std::string_view reason) {
  if (steps.log) steps.log(reason);
  if (steps.show_message) {
    const bool english = steps.english && steps.english();
    steps.show_message(english ? common::translate_text(reason) : std::string(reason));
  }
  if (steps.exit) steps.exit();
}

void ExitRoutine::remove_own_instance_record() {
  if (!steps_.read_json_file) return;
  const std::filesystem::path record = steps_.data_dir / kInstanceFile;
  if (record_is_of_process(steps_.read_json_file(record), steps_.own_pid)) {
    std::error_code error;
    std::filesystem::remove(record, error);
  }
}

// PresentMon copies that this program started (its child, or the one it recorded) end with it; those
// that other programs started are left alone.
void ExitRoutine::end_started_presentmon(const std::vector<ProcessRow>& processes) {
  if (!steps_.kill_process) return;
  const std::uint32_t child = steps_.presentmon_child_pid ? steps_.presentmon_child_pid() : 0;
  for (const ProcessRow& row : processes) {
    if (!starts_with_presentmon(row.name)) continue;
    if (row.parent_pid == steps_.own_pid || (child != 0 && row.pid == child)) steps_.kill_process(row.pid);
  }
}

// Only the hardware monitor this program started, and only while it still runs under that pid.
void ExitRoutine::end_started_hardware_monitor(const std::vector<ProcessRow>& processes) {
  const std::uint32_t monitor = steps_.hardware_monitor_child_pid ? steps_.hardware_monitor_child_pid() : 0;
  if (monitor == 0 || !steps_.close_process) return;
  for (const ProcessRow& row : processes) {
    if (row.pid == monitor && base::ascii_iequals(row.name, "librehardwaremonitor.exe")) {
      steps_.close_process(monitor);
      return;
    }
  }
}

void ExitRoutine::run_steps(bool close_app_window) {
  // What was changed only for play is put back first, so that a tool that is slow to stop cannot keep
  // the player's timer, affinities, braked apps or paused services from coming back. The record goes
  // before the slow part of that: a start made meanwhile must not hand over to a copy that is ending.
  if (steps_.restore_timer_and_affinities) steps_.restore_timer_and_affinities();
  remove_own_instance_record();
  // A recording is written only when it ends: it ends here, while PresentMon still delivers its frames
  // and before anything slow, so that the capture stops where the player quit.
  if (steps_.save_running_recording) steps_.save_running_recording();
  if (steps_.release_game_mode) steps_.release_game_mode();
  if (steps_.repair_leftover_changes) steps_.repair_leftover_changes();
  app_exiting.store(true);
  // The list is taken before the sessions stop, so a PresentMon that the stop itself ends is still
  // known by its pid.
  const std::vector<ProcessRow> processes =
      steps_.list_processes ? steps_.list_processes() : std::vector<ProcessRow>{};
  if (steps_.stop_presentmon_sessions) steps_.stop_presentmon_sessions();
  end_started_presentmon(processes);
  end_started_hardware_monitor(processes);
  if (steps_.stop_cpu_trace_session) steps_.stop_cpu_trace_session();
  if (steps_.stop_net_trace_session) steps_.stop_net_trace_session();
  if (close_app_window && steps_.close_app_window) steps_.close_app_window();
  if (steps_.close_overlay_window) steps_.close_overlay_window();
  if (steps_.close_tray) steps_.close_tray();
  std::this_thread::sleep_for(steps_.final_pause);
}

void ExitRoutine::end_process() {
  std::fflush(nullptr);
  if (steps_.end_process) steps_.end_process();
  std::_Exit(0);
}

void ExitRoutine::run(bool close_app_window) {
  if (!started_.exchange(true)) {
    runner_.store(std::this_thread::get_id());
    run_steps(close_app_window);
    end_process();
  }
  // A step of this exit met a stop: waiting here would wait for itself.
  if (runner_.load() == std::this_thread::get_id()) end_process();
  // A second exit request waits for the first to end the process.
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace vq::app
