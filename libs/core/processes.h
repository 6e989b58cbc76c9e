// Other processes: the two process lists, command lines, image paths, liveness, affinity, priority,
// termination, and the browser processes and window of one of the program's own browser profiles.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/unique_handle.h"
#include "core/window_handle.h"

namespace vq::core {

// One row of the short list (a Toolhelp32 snapshot).
struct ProcEntry {
  std::string name;  // the executable's file name, not lower-cased
  std::uint32_t pid = 0;
};

// One row of the detailed list (the kernel's process list).
struct ProcInfo {
  std::string name;                    // image name; "System Idle Process" for pid 0
  std::vector<std::uint32_t> threads;  // only for the pid asked for
  std::uint64_t cpu_time = 0;          // user + kernel time, 100 ns units
  std::int64_t create_time = 0;        // FILETIME
  std::uint64_t working_set = 0;       // bytes
  std::uint64_t private_bytes = 0;     // pagefile usage, bytes
  std::uint64_t io_bytes = 0;          // read + write transfer, saturating
  std::uint32_t pid = 0;
  std::uint32_t parent_pid = 0;
  std::uint32_t thread_count = 0;
};

std::vector<ProcEntry> list_processes();

// `threads_of`: the pid whose thread ids are wanted.
std::vector<ProcInfo> list_processes_detailed(std::optional<std::uint32_t> threads_of = std::nullopt);

// Gives back pages taken straight from the system (see SystemInformation).
struct SystemPagesRelease {
  void operator()(std::uint64_t* pages) const noexcept;
};

// What NtQuerySystemInformation wrote for a class, growing the buffer (at most six calls).
struct SystemInformation {
  // Pages of their own, left uncleared: the process list asks for half a megabyte every second from
  // several threads. Only the pages the call writes become resident, and all go back to the system when
  // the answer is dropped. Taken from the C runtime's heap, such blocks side by side raised its
  // high-water mark, and under Wine that heap gives back only a free tail.
  std::unique_ptr<std::uint64_t[], SystemPagesRelease> storage;
  std::size_t length = 0;  // valid bytes
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(storage.get()); }
};
std::optional<SystemInformation> query_system_information(std::uint32_t info_class, std::size_t start_size);

// The rows of a SystemProcessInformation buffer (the walk of `list_processes_detailed`).
std::vector<ProcInfo> parse_process_records(const unsigned char* data, std::size_t length,
                                            std::optional<std::uint32_t> threads_of);

std::optional<std::string> process_command_line(std::uint32_t pid);
std::optional<std::string> process_image_path(std::uint32_t pid);

// Alive when it opens and its exit code is STILL_ACTIVE (259).
bool is_process_alive(std::uint32_t pid);
void kill_process(std::uint32_t pid);

// False for the mask 0 (nothing is attempted), when the process does not open or the call fails.
bool set_process_affinity(std::uint32_t pid, std::uint64_t mask);

// Below-normal priority and, when asked, efficiency mode (execution-speed throttling).
void set_process_eco(std::uint32_t pid, bool throttle);

// Process access rights for `open_process`.
enum class ProcessAccess : std::uint32_t {
  query_limited = 0x1000,  // PROCESS_QUERY_LIMITED_INFORMATION
  set_information = 0x0200,
  terminate = 0x0001,
  synchronize = 0x00100000,
};
UniqueHandle open_process(std::uint32_t pid, ProcessAccess access);

// Browser processes of the program's own profiles.

// The executables of the browsers the app window may use, lower case.
inline constexpr std::string_view kBrowserExecutables[] = {"msedge.exe", "chrome.exe", "brave.exe",
                                                           "vivaldi.exe", "opera.exe"};

// A profile folder as compared: outer quotes and trailing backslashes removed, "/" as "\", lower case.
std::string normalize_profile_dir(std::string_view folder);

// The value of the first "--user-data-dir=" of a command line (matched ignoring case); nothing without one.
std::optional<std::string> user_data_dir_of(std::string_view command_line);

// Whether a command line belongs to a browser process of the (normalised) profile folder; with
// `main_only`, child processes ("--type=") do not count.
bool is_profile_command_line(std::string_view command_line, std::string_view normalized_profile,
                             bool main_only);

// Reads a process's command line; tests pass their own.
using CommandLineReader = std::function<std::optional<std::string>(std::uint32_t pid)>;

// Advances `cursor` over `list` to the next browser process of the profile and returns its pid, or
// nothing when the list is exhausted.
std::optional<std::uint32_t> next_profile_browser_pid(
    std::span<const ProcEntry> list, std::size_t& cursor, std::span<const std::string_view> executables,
    std::string_view normalized_profile, bool main_only,
    const CommandLineReader& read_command_line = process_command_line);

// All of them, in list order.
std::vector<std::uint32_t> profile_browser_pids(std::span<const ProcEntry> list,
                                                std::string_view normalized_profile, bool main_only);

// The first top-level browser window (class "Chrome_WidgetWin…") whose title begins with the prefix
// (case-sensitive) and, when pids are given, whose owner is one of them.
std::optional<WindowHandle> find_browser_window(
    std::string_view title_prefix, const std::optional<std::vector<std::uint32_t>>& pids = std::nullopt);

}  // namespace vq::core
