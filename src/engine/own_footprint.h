// What the program and its sibling apps cost the PC: CPU, GPU, video memory, memory and disk I/O per
// app and per part of the app (engine, window, PresentMon, the hardware monitor, ffmpeg, others),
// and the size of each app's folder. It also keeps the app window's browsers at a low priority.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/json.h"
#include "core/processes.h"
#include "engine/own_suite.h"

namespace vq::engine {

struct IoMark {
  std::int64_t create_time = 0;  // tells a reused pid apart
  std::uint64_t io_bytes = 0;
  double time = 0;  // Unix seconds
};

struct FolderSizeMark {
  double size_mb = 0;
  double time = 0;  // Unix seconds
};

// The tables kept from one run to the next, on the engine thread.
struct FootprintState {
  std::unordered_map<std::uint32_t, IoMark> own_io_table;
  std::map<std::uint32_t, std::string> python_app_labels;
  std::set<std::uint32_t> throttled_window_pids;
  std::map<std::filesystem::path, FolderSizeMark> folder_size_cache;
  double last_window_throttle = 0;
};

// What one run reads from the engine.
struct FootprintInputs {
  double now = 0;
  std::uint32_t own_pid = 0;
  std::span<const core::ProcInfo> processes;
  const std::unordered_map<std::uint32_t, double>* cpu = nullptr;  // pid → percent
  const base::Json* gpu_rows = nullptr;                            // the tick's GPU process rows
  std::optional<std::uint32_t> presentmon_pid;                     // the running capture's child
  std::filesystem::path program_dir;
  SuiteProcesses suite;  // `own_suite_processes` of the list
};

// The machine behind one run.
class FootprintProbes {
 public:
  virtual ~FootprintProbes() = default;
  // The running browser processes of the program's window profile.
  virtual std::vector<std::uint32_t> app_window_pids() = 0;
  // Below-normal priority and efficiency mode; a process that does not open keeps its defaults.
  virtual void throttle(std::uint32_t pid) = 0;
  virtual std::optional<std::string> command_line(std::uint32_t pid) = 0;
  virtual std::optional<std::string> image_path(std::uint32_t pid) = 0;
  virtual std::uint64_t folder_size(const std::filesystem::path& folder) = 0;
};

// Part names, which the page shows.
inline constexpr std::string_view kPartEngine = "Motor";
inline constexpr std::string_view kPartWindow = "Ventana (Edge)";
inline constexpr std::string_view kPartPresentMon = "PresentMon";
inline constexpr std::string_view kPartMonitor = "LibreHardwareMonitor";
inline constexpr std::string_view kPartVideos = "ffmpeg (videos)";

// The part of an app a process belongs to, from its executable name.
std::string footprint_part(std::string_view exe);

// One run: the `SuiteFootprint` {apps, t}.
base::Json own_footprint(FootprintState& state, const FootprintInputs& inputs, FootprintProbes& probes);

}  // namespace vq::engine
