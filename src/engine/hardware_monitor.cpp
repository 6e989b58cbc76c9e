/*
 * Keeps one copy of the bundled hardware monitor running with the configuration this program
 * needs. The manager finds the executable under the tools folder, then looks at the running
 * processes: it adopts a copy of its own with the right configuration, leaves a foreign one alone,
 * and otherwise closes its own and starts afresh. Machine access goes through LhmHost, apart from
 * the search for the executable. The search can also record the folders it visited with their
 * write times, so that a later look can tell whether searching again is worthwhile.
 */
#include "engine/hardware_monitor.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

#include "base/file_path.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "core/thread.h"
#include "core/window_state.h"
#include "sys/cpu_sets.h"
#include "sys/program_start.h"

namespace vq::engine {
namespace {

constexpr std::string_view kLhmExe = "LibreHardwareMonitor.exe";
constexpr std::string_view kLhmExeLower = "librehardwaremonitor.exe";
constexpr std::string_view kLhmConfig = "LibreHardwareMonitor.config";
constexpr std::uint32_t kDeepestSearchedLevel = 3;  // folders below that level are not entered
constexpr std::uintmax_t kLargestConfigBytes = 65536;
constexpr int kCloseWaits = 10;
constexpr auto kCloseWait = std::chrono::milliseconds(100);
constexpr auto kStartSettle = std::chrono::seconds(3);

// 0 until a monitor has been adopted or started; read without the lock below.
std::atomic<std::uint32_t> started_lhm_pid{0};
// Held for a whole run of the manager, so two callers cannot both find no monitor and start one
// each.
std::mutex lhm_manager_lock;

// The machine itself.
class MachineLhmHost final : public LhmHost {
 public:
  std::vector<core::ProcInfo> processes() override { return core::list_processes_detailed(); }
  std::optional<std::string> image_path(std::uint32_t pid) override { return core::process_image_path(pid); }

  std::optional<std::string> read_config(const std::filesystem::path& file) override {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // The size is checked before reading, so an oversized file is never loaded. The caller treats
    // nullopt like a configuration without the markers.
    if (error || size > kLargestConfigBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!base::is_valid_utf8(text)) return std::nullopt;
    return text;
  }

  void write_config(const std::filesystem::path& file, std::string_view text) override {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  void close_windows(std::uint32_t pid) override { close_process_windows(pid); }

  std::optional<std::uint32_t> start(const std::filesystem::path& exe,
                                     const std::filesystem::path& folder) override {
    return sys::start_owned_program(exe, folder);  // the monitor ends with the program
  }

  void settle() override { std::this_thread::sleep_for(kStartSettle); }
  void make_eco(std::uint32_t pid) override { core::set_process_eco(pid, true); }

  void place_on_efficiency_cores(std::uint32_t pid) override {
    const std::vector<std::uint32_t>& sets = sys::efficiency_cpu_sets();
    if (!sets.empty()) sys::set_process_cpu_sets(pid, sets);
  }
};

bool is_lhm_exe_name(std::string_view name) {
  // Comparing lengths first spares lowering the name of nearly every file in the search.
  return name.size() == kLhmExe.size() && base::ascii_lower(name) == kLhmExeLower;
}

std::vector<std::uint32_t> lhm_pids(std::span<const core::ProcInfo> rows) {
  std::vector<std::uint32_t> pids;
  std::size_t cursor = 0;
  while (const std::optional<std::uint32_t> pid = next_lhm_process(rows, cursor)) pids.push_back(*pid);
  return pids;
}

// A monitor that is already running needs no settling time, unlike in start_fresh.
void adopt(std::uint32_t pid, LhmHost& host) {
  started_lhm_pid.exchange(pid);
  host.make_eco(pid);
  host.place_on_efficiency_cores(pid);
}

void start_fresh(const std::filesystem::path& exe, const std::filesystem::path& program_dir, LhmHost& host) {
  const std::filesystem::path folder = exe.has_parent_path() ? exe.parent_path() : program_dir;
  // Written before the start, so that the monitor finds it when it loads.
  host.write_config(folder / kLhmConfig, lhm_config_text());
  const std::optional<std::uint32_t> pid = host.start(exe, folder);
  if (!pid) return;
  // Published before the three-second settle, so other threads can already see the pid during the
  // wait.
  started_lhm_pid.exchange(*pid);
  host.settle();
  host.make_eco(*pid);
  host.place_on_efficiency_cores(*pid);
}

std::uint64_t filetime_value(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Adding, removing or renaming an entry writes its folder. The time in full (100 ns units): a
// whole-second time would not tell two writes within a second apart.
std::optional<std::uint64_t> folder_written(const std::filesystem::path& folder) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(folder.wstring().c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return filetime_value(data.ftLastWriteTime);
}

// File times move on the clock's tick, so a folder written this recently may be written again with
// the same time; its stamp matches no time, and the next look searches it again.
constexpr std::uint64_t kSettledWrite = 1'000'000;  // 100 ms

SearchedFolder searched_folder(const std::filesystem::path& folder) {
  std::optional<std::uint64_t> written = folder_written(folder);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  // A folder written 50 ms ago is 500,000 units old, under the limit, so it is stamped 0. A folder
  // that could not be read keeps nullopt.
  if (written && filetime_value(now) - *written < kSettledWrite) written = 0;
  return {folder, written};
}

}  // namespace

std::optional<std::uint32_t> started_hardware_monitor_pid() {
  const std::uint32_t pid = started_lhm_pid.load();
  return pid != 0 ? std::optional(pid) : std::nullopt;
}

std::optional<std::filesystem::path> find_lhm_exe_in(const std::filesystem::path& folder, std::uint32_t depth,
                                                     const FolderLister& list) {
  const std::optional<std::vector<sys::FolderEntry>> entries = list(folder);
  if (!entries) return std::nullopt;
  for (const sys::FolderEntry& entry : *entries) {
    const std::filesystem::path path = folder / base::path_from_utf8(entry.name);
    // `depth` is the level of the folder being listed, with the root at 0: folders found at level
    // 3 are still entered, those found at level 4 are not. Links are not followed, so a link back
    // to a parent cannot make the search loop.
    if (depth <= kDeepestSearchedLevel && entry.directory && !entry.link) {
      if (std::optional<std::filesystem::path> found = find_lhm_exe_in(path, depth + 1, list)) return found;
      continue;
    }
    if (is_lhm_exe_name(entry.name)) return path;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> lhm_exe_path(const std::filesystem::path& program_dir) {
  return find_lhm_exe_in(program_dir / "tools" / "LibreHardwareMonitor", 0);
}

std::optional<std::filesystem::path> lhm_exe_path(const std::filesystem::path& program_dir,
                                                  SearchedFolders& searched) {
  // Ends up holding the folders listed until the executable was found; those the search never
  // reached are not watched.
  searched.clear();
  return find_lhm_exe_in(program_dir / "tools" / "LibreHardwareMonitor", 0,
                         [&searched](const std::filesystem::path& folder) {
                           // The stamp is taken before the listing: an entry added in between
                           // makes the folder look changed next time, where the opposite order
                           // would hide it.
                           searched.push_back(searched_folder(folder));
                           return sys::list_folder_entries(folder);
                         });
}

bool searched_folders_changed(const SearchedFolders& searched) {
  for (const SearchedFolder& entry : searched) {
    // A folder that has vanished since compares as changed; one that was unreadable then and still
    // is does not.
    if (folder_written(entry.folder) != entry.written) return true;
  }
  return false;
}

std::optional<std::uint32_t> next_lhm_process(std::span<const core::ProcInfo> rows, std::size_t& cursor) {
  while (cursor < rows.size()) {
    // The cursor moves past the row before the test, so the next call resumes after a match
    // instead of returning it again.
    const core::ProcInfo& row = rows[cursor++];
    if (base::ascii_lower(row.name) == kLhmExeLower) return row.pid;
  }
  return std::nullopt;
}

// Asks politely first and allows up to ten waits of 100 ms, about a second, before ending the
// process by force. It returns as soon as the process is gone.
void close_process_windows(std::uint32_t pid) {
  core::post_close_to_windows(pid);
  for (int wait = 0; wait < kCloseWaits; ++wait) {
    if (!core::is_process_alive(pid)) return;
    std::this_thread::sleep_for(kCloseWait);
  }
  if (core::is_process_alive(pid)) core::kill_process(pid);
}

void ensure_lhm_running(const std::filesystem::path& program_dir, LhmHost& host) {
  const std::lock_guard lock(lhm_manager_lock);
  const std::optional<std::filesystem::path> exe = lhm_exe_path(program_dir);
  if (!exe) return;
  // Lowered on both sides of the comparison, as Windows paths ignore case.
  const std::string own_exe = base::to_lower_utf8(base::path_to_utf8(*exe));
  const std::filesystem::path config = exe->parent_path() / kLhmConfig;

  const std::vector<std::uint32_t> running = lhm_pids(host.processes());
  if (!running.empty()) {
    for (std::size_t i = 1; i < running.size(); ++i) host.close_windows(running[i]);
    const std::uint32_t first = running.front();
    const std::optional<std::string> image = host.image_path(first);
    // Another installation's monitor, or one we cannot tell: it is left alone and none is started.
    if (!image || base::to_lower_utf8(*image) != own_exe) return;
    const std::optional<std::string> text = host.read_config(config);
    // An unreadable configuration counts as one without the markers: the monitor is closed and
    // started again with a fresh file.
    if (text && has_adoption_markers(*text)) {
      adopt(first, host);
      return;
    }
    host.close_windows(first);
  }
  // Reached when no monitor was running, or after the program's own one was asked to close.
  start_fresh(*exe, program_dir, host);
}

void ensure_lhm_running(const std::filesystem::path& program_dir) {
  MachineLhmHost host;
  ensure_lhm_running(program_dir, host);
}

void start_hardware_monitor_thread(const std::filesystem::path& program_dir) {
  // The folder is captured by value because the detached thread can outlive the caller's path.
  core::start_detached_thread("lhm", [folder = program_dir] { ensure_lhm_running(folder); });
}

}  // namespace vq::engine
