// The hardware-monitor program that serves the sensor tree: its configuration, its start and its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/processes.h"
#include "sys/folder_entries.h"

namespace vq::engine {

// Starts the thread that configures and starts the hardware monitor from `tools`.
void start_hardware_monitor_thread(const std::filesystem::path& program_dir);

// The monitor this program started or adopted last; the exit routine ends it.
std::optional<std::uint32_t> started_hardware_monitor_pid();

// The executable in `tools\LibreHardwareMonitor`, searched down to four folder levels below it.
std::optional<std::filesystem::path> lhm_exe_path(const std::filesystem::path& program_dir);

// A folder that a search listed, with its last-write time (FILETIME) read just before; nothing when it
// could not be read. While none of the folders searched changes, neither does what the search found.
struct SearchedFolder {
  std::filesystem::path folder;
  std::optional<std::uint64_t> written;
  bool operator==(const SearchedFolder&) const = default;
};
using SearchedFolders = std::vector<SearchedFolder>;

// The search of `lhm_exe_path`, noting in `searched` each folder it listed.
std::optional<std::filesystem::path> lhm_exe_path(const std::filesystem::path& program_dir,
                                                  SearchedFolders& searched);

// Whether a folder of an earlier search was written, made or removed since: one read of each.
bool searched_folders_changed(const SearchedFolders& searched);

using FolderLister =
    std::function<std::optional<std::vector<sys::FolderEntry>>(const std::filesystem::path&)>;

// Depth first, in listing order; links and junctions are not entered, and a match in an earlier
// sub-folder wins over a later entry.
std::optional<std::filesystem::path> find_lhm_exe_in(const std::filesystem::path& folder, std::uint32_t depth,
                                                     const FolderLister& list = sys::list_folder_entries);

// Steps `cursor` to the next monitor process of the rows; its pid, or nothing at the end.
std::optional<std::uint32_t> next_lhm_process(std::span<const core::ProcInfo> rows, std::size_t& cursor);

// WM_CLOSE to the process's visible windows, up to a second for it to go, then termination.
void close_process_windows(std::uint32_t pid);

// The configuration the program starts the monitor with: web server on port 8085, only the CPU and
// GPU groups, minimised to the tray.
std::string lhm_config_text();

// Whether a configuration file was written by this program (the four groups it switches off).
bool has_adoption_markers(std::string_view config);

// What `ensure_lhm_running` does to the machine.
class LhmHost {
 public:
  virtual ~LhmHost() = default;
  virtual std::vector<core::ProcInfo> processes() = 0;
  virtual std::optional<std::string> image_path(std::uint32_t pid) = 0;
  // The configuration file's text when it exists, is at most 64 KiB and is UTF-8.
  virtual std::optional<std::string> read_config(const std::filesystem::path& file) = 0;
  virtual void write_config(const std::filesystem::path& file, std::string_view text) = 0;
  virtual void close_windows(std::uint32_t pid) = 0;
  virtual std::optional<std::uint32_t> start(const std::filesystem::path& exe,
                                             const std::filesystem::path& folder) = 0;
  // The wait for a fresh start to settle before its priority is lowered.
  virtual void settle() = 0;
  virtual void make_eco(std::uint32_t pid) = 0;  // below-normal priority, execution-speed throttling
  virtual void place_on_efficiency_cores(std::uint32_t pid) = 0;
};

// Makes sure one correctly configured copy of the monitor runs: adopts the program's own, replaces
// an own copy with another configuration, leaves another installation's alone, starts one when none
// runs. Never reports an error.
void ensure_lhm_running(const std::filesystem::path& program_dir, LhmHost& host);
void ensure_lhm_running(const std::filesystem::path& program_dir);

}  // namespace vq::engine
