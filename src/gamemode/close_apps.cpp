#include "gamemode/close_apps.h"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "base/file_path.h"
#include "base/unicode.h"
#include "core/child_process.h"
#include "core/data_folder.h"
#include "core/desktop.h"
#include "core/detached_process.h"
#include "core/own_process.h"
#include "core/processes.h"
#include "core/program_log.h"
#include "core/state_files.h"
#include "core/thread.h"
#include "core/window_state.h"
#include "gamemode/closed_apps.h"
#include "gamemode/onedrive.h"
#include "gamemode/play_apps_view.h"
#include "gamemode/protection_now.h"
#include "gamemode/reopening.h"
#include "gamemode/unelevated_start.h"

namespace vq::gamemode {
namespace {

// How long an app asked to close gets before it counts as staying open.
constexpr std::uint32_t kCloseWaitMs = 5000;
constexpr std::uint64_t kServiceStopSecs = 20;
constexpr std::uint64_t kServiceStartSecs = 30;

// The record file is read and replaced whole by the close workers and the reopening, one at a time.
std::mutex g_record_mutex;

std::filesystem::path record_file(const std::filesystem::path& data_dir) {
  return data_dir / kClosedAppsFile;
}

ClosedRecord read_record(const std::filesystem::path& data_dir) {
  const auto file = core::read_json_file(record_file(data_dir));
  return file ? closed_record_from(*file) : ClosedRecord{};
}

bool write_record(const std::filesystem::path& data_dir, const ClosedRecord& record) {
  if (record.empty()) {
    std::error_code ignored;
    std::filesystem::remove(record_file(data_dir), ignored);
    return true;
  }
  return !core::write_json_atomic(record_file(data_dir), closed_record_json(record));
}

bool add_to_record(const std::filesystem::path& data_dir, const ClosedApp& app) {
  const std::lock_guard guard(g_record_mutex);
  ClosedRecord record = read_record(data_dir);
  record.apps.push_back(app);
  return write_record(data_dir, record);
}

bool service_running(const std::string& name) {
  const core::CmdOutput out = core::run_program("sc.exe", {"query", name}, kServiceStopSecs);
  return out.text.find("RUNNING") != std::string::npos || out.text.find("START_PENDING") != std::string::npos;
}

void stop_services_of(const std::filesystem::path& data_dir, const PlayApp& app) {
  for (const auto& service : app.services) {
    if (!service_running(service)) continue;
    {
      const std::lock_guard guard(g_record_mutex);
      ClosedRecord record = read_record(data_dir);
      if (std::find(record.services.begin(), record.services.end(), service) != record.services.end())
        continue;
      record.services.push_back(service);
      if (!write_record(data_dir, record)) continue;
    }
    (void)core::run_program("sc.exe", {"stop", service}, kServiceStopSecs);
  }
}

// Asks the process to close through its windows, or ends it when it has none, and gives it a while.
void close_one(const core::ProcInfo& process) {
  if (core::post_close_to_windows(process.pid) == 0) core::kill_process(process.pid);
  (void)core::wait_for_process_end(process.pid, kCloseWaitMs);
}

// The app stays in the record whether or not it ended within the wait: one that saves its work first
// ends later, and the reopening passes over an app that still runs.
void close_process(const std::filesystem::path& data_dir, const core::ProcInfo& process) {
  const auto path = core::process_image_path(process.pid);
  if (!path) return;  // without its path it could not be opened again
  const ClosedApp app{process.name, *path, process.pid, process.create_time};
  const bool recorded =
      is_onedrive_exe(process.name) ? record_onedrive_closed(data_dir, app) : add_to_record(data_dir, app);
  if (recorded) close_one(process);
}

void close_all(const std::filesystem::path& data_dir, const std::vector<core::ProcInfo>& targets) {
  std::size_t closed = 0;
  for (const auto& process : targets) {
    close_process(data_dir, process);
    if (!core::is_process_alive(process.pid)) ++closed;
  }
  if (closed > 0) core::log_line("Modo Juego: " + std::to_string(closed) + " app(s) cerradas para jugar");
}

// The record keeps what is not back yet: what was just put back leaves it, what a new game closed
// meanwhile stays.
void forget_reopened(const std::filesystem::path& data_dir, const ClosedRecord& done) {
  const std::lock_guard guard(g_record_mutex);
  ClosedRecord left = read_record(data_dir);
  std::erase_if(left.apps, [&](const ClosedApp& app) {
    return std::any_of(done.apps.begin(), done.apps.end(),
                       [&](const ClosedApp& d) { return d.pid == app.pid && d.create == app.create; });
  });
  std::erase_if(left.services, [&](const std::string& service) {
    return std::find(done.services.begin(), done.services.end(), service) != done.services.end();
  });
  (void)write_record(data_dir, left);
}

// Starts the services and the apps again. Every app of the record is handled: one whose recorded
// copy still runs is open already, and keeping it would reopen it at some later game's end or start,
// after the player had closed it.
void reopen_record(const ClosedRecord& record) {
  for (const auto& service : record.services)
    (void)core::run_program("sc.exe", {"start", service}, kServiceStartSecs);
  const ReopenPlan plan = apps_to_reopen(record, processes_once_ended(record.apps));
  std::size_t opened = 0;
  for (const auto& app : plan.start) {
    const std::filesystem::path exe = base::path_from_utf8(app.exe);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(exe, ignored)) continue;
    if (start_unelevated(exe, {})) ++opened;
  }
  if (opened > 0) core::log_line("Modo Juego: " + std::to_string(opened) + " app(s) abiertas de nuevo");
  if (!plan.still_open.empty())
    core::log_line("Modo Juego: " + std::to_string(plan.still_open.size()) +
                   " app(s) no llegaron a cerrarse; siguen abiertas");
}

// The record as it stands; one with nothing to bring back (or unreadable) is removed.
ClosedRecord record_to_reopen(const std::filesystem::path& data_dir) {
  const std::lock_guard guard(g_record_mutex);
  ClosedRecord record = read_record(data_dir);
  if (record.empty()) {
    std::error_code ignored;
    std::filesystem::remove(record_file(data_dir), ignored);
  }
  return record;
}

}  // namespace

void close_listed_apps(const std::filesystem::path& data_dir, const std::set<std::string>& keep) {
  const std::vector<PlayApp> apps = load_play_apps(data_dir);
  const auto list = core::list_processes_detailed();
  const auto protect = protected_pids_now(list, keep);
  close_all(data_dir, listed_close_targets(list, apps, protect));
  for (const auto& app : apps) {
    if (app.close && !app.services.empty()) stop_services_of(data_dir, app);
  }
}

void close_aggressively(const std::filesystem::path& data_dir, const std::set<std::string>& keep) {
  const std::vector<PlayApp> apps = load_play_apps(data_dir);
  const auto list = core::list_processes_detailed();
  close_all(data_dir,
            aggressive_close_targets(list, core::titled_window_pids(), apps, protected_pids_now(list, keep)));
}

void spawn_close_apps(std::set<std::string> keep) {
  (void)core::start_detached_thread("cerrar apps",
                                    [keep = std::move(keep)] { close_listed_apps(core::data_dir(), keep); });
}

void close_apps_for_game(bool aggressive) {
  std::set<std::string> keep = gsession_keep_set();
  if (aggressive) {
    (void)core::start_detached_thread("cierre agresivo", [keep] { aggressive_close_scan(keep); });
  }
  spawn_close_apps(std::move(keep));
}

void aggressive_close_scan(const std::set<std::string>& keep) { close_aggressively(core::data_dir(), keep); }

void closeapps_reopen(const std::filesystem::path& data_dir) {
  if (record_to_reopen(data_dir).empty()) return;
  // The record is read again on the reopening's own thread: one that was under way until now has
  // forgotten what it put back by then, so nothing is opened twice. One that cannot start leaves the
  // record for the next time.
  (void)start_reopening(ReopenRecord::apps, "reabrir apps", [data_dir] {
    const ClosedRecord record = record_to_reopen(data_dir);
    if (record.empty()) return;
    reopen_record(record);
    forget_reopened(data_dir, record);
  });
}

void closeapps_reopen() { closeapps_reopen(core::data_dir()); }

}  // namespace vq::gamemode
