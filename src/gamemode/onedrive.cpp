/*
 * Keeps a JSON record of the OneDrive process about to be closed and later decides from it whether
 * to launch OneDrive again. record_onedrive_closed writes the file and raises a flag;
 * onedrive_reopen lowers the flag and hands the work to a reopening task, where bring_back asks
 * onedrive_return and then drops the record. The file, not the flag, decides whether there is
 * anything to reopen, so a program started afresh can finish the job.
 */
#include "gamemode/onedrive.h"

#include <atomic>
#include <mutex>
#include <system_error>

#include "base/file_path.h"
#include "base/json_lookup.h"
#include "base/unicode.h"
#include "core/data_folder.h"
#include "core/program_log.h"
#include "core/state_files.h"
#include "gamemode/reopening.h"
#include "gamemode/unelevated_start.h"

namespace vq::gamemode {
namespace {

std::atomic<bool> g_onedrive_closed{false};

// The record is written by a close worker and taken by the reopening, one at a time.
std::mutex g_record_mutex;

std::filesystem::path record_file(const std::filesystem::path& data_dir) {
  return data_dir / kOneDriveStateFile;
}

// Windows reuses process ids, so the creation time is compared too: an equal exe and pid with
// another create is a different process.
bool same_process(const ClosedApp& a, const ClosedApp& b) {
  return a.exe == b.exe && a.pid == b.pid && a.create == b.create;
}

// The record leaves once its OneDrive is dealt with; one a new game wrote meanwhile stays.
void forget_record(const std::filesystem::path& data_dir, const ClosedApp& handled) {
  // Comparing and removing share one lock; otherwise a record written between the two steps would
  // be deleted unseen.
  const std::lock_guard guard(g_record_mutex);
  const auto file = core::read_json_file(record_file(data_dir));
  // When no JSON can be read there is nothing to compare, and the file is removed as well.
  if (file && !same_process(onedrive_record_from(*file), handled)) return;
  std::error_code ignored;
  std::filesystem::remove(record_file(data_dir), ignored);
}

void bring_back(const std::filesystem::path& data_dir, const ClosedApp& recorded) {
  const std::filesystem::path program = base::path_from_utf8(recorded.exe);
  std::error_code ignored;
  // A record that names no existing file cannot be acted on, so it is dropped here instead of
  // being tried again at each reopening.
  if (recorded.exe.empty() || !std::filesystem::is_regular_file(program, ignored)) {
    forget_record(data_dir, recorded);
    return;
  }
  const OneDriveReturn decided = onedrive_return(recorded, processes_once_ended(std::span(&recorded, 1)));
  // The launch is tried only for `start`; the other two outcomes skip it and still forget the
  // record below.
  const bool started = decided == OneDriveReturn::start && start_unelevated(program, {"/background"});
  forget_record(data_dir, recorded);
  if (started) core::log_line("OneDrive abierto de nuevo al cerrar el juego");
}

}  // namespace

bool is_onedrive_exe(std::string_view exe) {
  return base::ascii_iequals(exe, "OneDrive.exe") || base::ascii_iequals(exe, "OneDrive.Sync.Service.exe");
}

std::vector<core::ProcInfo> onedrive_processes(std::span<const core::ProcInfo> list) {
  std::vector<core::ProcInfo> out;
  for (const auto& entry : list) {
    if (is_onedrive_exe(entry.name)) out.push_back(entry);
  }
  return out;
}

bool onedrive_was_closed() { return g_onedrive_closed.load(); }

bool record_onedrive_closed(const std::filesystem::path& data_dir, const ClosedApp& closed) {
  const base::Json record{{"exe", closed.exe}, {"pid", closed.pid}, {"create", closed.create}};
  {
    const std::lock_guard guard(g_record_mutex);
    // A returned error tests true. The flag goes up only after the record is on disk, so it does
    // not announce a close that could not be undone.
    if (core::write_json_atomic(record_file(data_dir), record)) return false;
  }
  g_onedrive_closed = true;
  return true;
}

ClosedApp onedrive_record_from(const base::Json& file) {
  ClosedApp record;
  record.exe = std::string(base::json_text(base::json_member(file, "exe")).value_or(""));
  // The name is not stored but taken from the path: C:\Apps\OneDrive.exe gives OneDrive.exe.
  record.name = base::path_to_utf8(base::path_from_utf8(record.exe).filename());
  record.pid = static_cast<std::uint32_t>(base::json_get_uint(file, "pid", 0));
  record.create = base::json_get_int(file, "create", 0);
  return record;
}

OneDriveReturn onedrive_return(const ClosedApp& recorded, std::span<const core::ProcInfo> running) {
  // The recorded process normally counts as a OneDrive process too, so it is looked for first; the
  // other way round, still_open would be reported as already_running.
  if (recorded_process_runs(recorded, running)) return OneDriveReturn::still_open;
  if (!onedrive_processes(running).empty()) return OneDriveReturn::already_running;
  return OneDriveReturn::start;
}

void onedrive_reopen(const std::filesystem::path& data_dir) {
  g_onedrive_closed = false;
  std::error_code ignored;
  if (!std::filesystem::exists(record_file(data_dir), ignored)) return;
  // The record is read on the reopening's own thread: one that was under way until now has forgotten
  // it by then, so OneDrive is not started twice.
  (void)start_reopening(ReopenRecord::onedrive, "reabrir OneDrive", [data_dir] {
    // data_dir is captured by value because this may run after the caller's path is gone.
    if (const auto file = core::read_json_file(record_file(data_dir)))
      bring_back(data_dir, onedrive_record_from(*file));
  });
}

void onedrive_reopen() { onedrive_reopen(core::data_dir()); }

}  // namespace vq::gamemode
