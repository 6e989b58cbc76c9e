/*
 * Adds up what each suite app costs the PC and returns one row per app. A run starts from the
 * suite's pid table, adds the tools and python engines that belong to it, then sums each labelled
 * process into a part of its app's group. Rates and slow look-ups rely on the state kept between
 * runs: I/O marks, python labels, throttled pids and folder sizes. The caller must therefore pass
 * the same state each time, with a `now` that moves forward.
 */
#include "engine/own_footprint.h"

#include <algorithm>
#include <array>

#include "base/file_path.h"
#include "base/json_lookup.h"
#include "base/rounding.h"
#include "base/unicode.h"
#include "engine/memory_sensors.h"

namespace vq::engine {
namespace {

constexpr double kWindowThrottleEverySecs = 30;
constexpr double kFolderSizeMaxAgeSecs = 120;
constexpr double kBytesPerMb = 1048576.0;
constexpr double kGpuCap = 100;
constexpr std::string_view kMonitorExe = "librehardwaremonitor.exe";
constexpr std::string_view kPresentMonPrefix = "presentmon";

// A python process is told apart by the app folder in its command line, tried in this order.
constexpr std::array kPythonFolderOrder{
    SuiteApp{"vqtessane", "VQ Tessane"}, SuiteApp{"vqcontrol", "VQ Control"},
    SuiteApp{"vqbrovik", "VQ Brovik"},   SuiteApp{"vqlumeta", "VQ Lumeta"},
    SuiteApp{"vqhallor", "VQ Hallor"},
};

struct PartRule {
  std::string_view exe;
  std::string_view part;
};
// Names are matched whole and in lower case, so an entry with a capital letter would never match.
constexpr std::array kPartByExe{
    PartRule{"brave.exe", kPartWindow},     PartRule{"msedgewebview2.exe", kPartWindow},
    PartRule{"msedge.exe", kPartWindow},    PartRule{"chrome.exe", kPartWindow},
    PartRule{"ffmpeg.exe", kPartVideos},    PartRule{"ffprobe.exe", kPartVideos},
    PartRule{"python.exe", kPartEngine},    PartRule{"pythonw.exe", kPartEngine},
    PartRule{"vqcontrol.exe", kPartEngine}, PartRule{"vqtessane.exe", kPartEngine},
    PartRule{"vqbrovik.exe", kPartEngine},  PartRule{"vqlumeta.exe", kPartEngine},
    PartRule{"vqhallor.exe", kPartEngine},  PartRule{kMonitorExe, kPartMonitor},
};
// How the parts of an app are listed; any other part comes after these.
constexpr std::array kPartRanks{kPartEngine, kPartWindow, kPartPresentMon, kPartMonitor, kPartVideos};
// Must stay above the last index of `kPartRanks`, or unlisted parts would mix with the ranked
// ones.
constexpr int kOtherPartRank = 9;

struct PartSums {
  std::string name;
  int n = 0;
  double cpu = 0, gpu = 0, vram = 0, ram = 0, io = 0;
};

// The folder is that of the first engine process whose image path could be read, and stays empty
// without one.
struct AppGroup {
  std::vector<PartSums> parts;  // in order of first appearance
  std::optional<std::filesystem::path> folder;
};

struct GpuUse {
  double gpu = 0;
  double vram = 0;
};

// The scale sets the decimals: 1 gives whole numbers, 10 one, 100 two. 2.347 with 100 becomes
// 234.7, then 235, then 2.35.
double round_to(double value, double scale) { return base::round_half_away(value * scale) / scale; }
base::Json rounded(double value, double scale) { return base::json_number(round_to(value, scale)); }

int part_rank(std::string_view part) {
  const auto it = std::find(kPartRanks.begin(), kPartRanks.end(), part);
  return it == kPartRanks.end() ? kOtherPartRank : static_cast<int>(it - kPartRanks.begin());
}

bool is_python(std::string_view lower_exe) { return lower_exe == "python.exe" || lower_exe == "pythonw.exe"; }

// The monitor counts for this program whoever started it; PresentMon when this program started it.
void add_own_tools(SuiteProcesses& table, const FootprintInputs& inputs) {
  const std::string own(kOwnAppLabel);
  for (const core::ProcInfo& process : inputs.processes) {
    const std::string exe = base::ascii_lower(process.name);
    if (exe == kMonitorExe || (exe.starts_with(kPresentMonPrefix) && process.parent_pid == inputs.own_pid)) {
      // Overwrites a label inherited from a parent, so a monitor started by a sibling app is still
      // counted here.
      table.insert_or_assign(process.pid, own);
    }
  }
  // The capture's child is known by pid, so it counts even if its name or parent fails the test
  // above.
  if (inputs.presentmon_pid) table.insert_or_assign(*inputs.presentmon_pid, own);
}

void throttle_app_window(FootprintState& state, FootprintProbes& probes) {
  for (const std::uint32_t pid : probes.app_window_pids()) {
    // `insert` reports true only for a new pid, so a browser is throttled once and not again at
    // each pass.
    if (state.throttled_window_pids.insert(pid).second) probes.throttle(pid);
  }
}

// Rebuilds the labels from nothing, so pids of ended processes drop out. Reading command lines is
// limited to python processes the table has no app for, and the result serves the runs until the
// next refresh.
void relabel_python_processes(FootprintState& state, const FootprintInputs& inputs,
                              const SuiteProcesses& table, FootprintProbes& probes) {
  state.python_app_labels.clear();
  for (const core::ProcInfo& process : inputs.processes) {
    if (!is_python(base::ascii_lower(process.name)) || table.contains(process.pid)) continue;
    const std::optional<std::string> command_line = probes.command_line(process.pid);
    if (!command_line) continue;
    const std::string lower = base::ascii_lower(*command_line);
    if (const auto label = suite_label_in_path(lower, kPythonFolderOrder)) {
      state.python_app_labels[process.pid] = std::string(*label);
    }
  }
}

// A null or non-array input gives an empty table, and a missing figure counts as 0. If a pid
// appears twice, the last row wins.
std::unordered_map<std::uint32_t, GpuUse> gpu_table(const base::Json* rows) {
  std::unordered_map<std::uint32_t, GpuUse> table;
  if (rows == nullptr || !rows->is_array()) return table;
  for (const base::Json& row : *rows) {
    const std::optional<std::uint64_t> pid = base::json_uint(base::json_member(row, "pid"));
    // The JSON number is 64 bits wide; without this check the cast could cut it down to another
    // process's pid.
    if (!pid || *pid > UINT32_MAX) continue;
    table[static_cast<std::uint32_t>(*pid)] = {
        base::json_double(base::json_member(row, "gpu")).value_or(0),
        base::json_double(base::json_member(row, "vram_mb")).value_or(0)};
  }
  return table;
}

// The rate is the growth since the previous run's mark: 3,145,728 bytes more after 2 s is 3 MB / 2
// = 1.5 MB/s. A process seen for the first time has no mark and reads 0.
double io_rate_mbs(const FootprintState& state, const core::ProcInfo& process, double now) {
  const auto mark = state.own_io_table.find(process.pid);
  // A different creation time means the pid now belongs to another process, whose counter can't be
  // compared. A mark that is not older than `now` would make the divisor zero or negative.
  if (mark == state.own_io_table.end() || mark->second.create_time != process.create_time ||
      mark->second.time >= now) {
    return 0;
  }
  // A counter that went down gives 0 instead of a wrapped unsigned difference.
  const double bytes = process.io_bytes > mark->second.io_bytes
                           ? static_cast<double>(process.io_bytes - mark->second.io_bytes)
                           : 0.0;
  return bytes / kBytesPerMb / (now - mark->second.time);
}

// The reference points into the vector and is invalid once another part is added, so use it before
// the next call for the same group.
PartSums& part_of(AppGroup& group, const std::string& name) {
  for (PartSums& part : group.parts) {
    if (part.name == name) return part;
  }
  group.parts.push_back({name});
  return group.parts.back();
}

double folder_size_mb(FootprintState& state, const std::filesystem::path& folder, double now,
                      FootprintProbes& probes) {
  const auto cached = state.folder_size_cache.find(folder);
  // A size measured at second 1000 is reused up to, but not including, second 1120; then the
  // folder is measured again.
  if (cached != state.folder_size_cache.end() && now - cached->second.time < kFolderSizeMaxAgeSecs) {
    return cached->second.size_mb;
  }
  const double size_mb = static_cast<double>(probes.folder_size(folder)) / kBytesPerMb;
  state.folder_size_cache[folder] = {size_mb, now};
  return size_mb;
}

base::Json part_row(const PartSums& part) {
  return base::Json{{"name", part.name},
                    {"n", part.n},
                    {"cpu", rounded(part.cpu, 10)},
                    {"gpu", rounded(part.gpu, 10)},
                    {"ram_mb", rounded(part.ram, 1)},
                    {"io_mbs", rounded(part.io, 100)}};
}

base::Json app_row(std::string_view label, AppGroup& group, std::optional<double> disk_mb) {
  // The sort is stable, so unlisted parts, which share one rank, keep their order of first
  // appearance.
  std::stable_sort(group.parts.begin(), group.parts.end(), [](const PartSums& a, const PartSums& b) {
    return part_rank(a.name) < part_rank(b.name);
  });
  PartSums total;
  base::Json parts = base::Json::array();
  for (const PartSums& part : group.parts) {
    // Totals add the unrounded figures, so they may differ from the sum of the parts shown: two
    // parts at 0.04 % CPU each show 0.0, and the app shows 0.1.
    total.cpu += part.cpu;
    total.gpu += part.gpu;
    total.vram += part.vram;
    total.ram += part.ram;
    total.io += part.io;
    parts.push_back(part_row(part));
  }
  base::Json row = base::Json::object();
  row["app"] = label;
  row["running"] = true;
  row["cpu"] = rounded(total.cpu, 10);
  // Only the app's total is capped: parts at 60 and 55 keep their values while the app shows 100.
  row["gpu"] = rounded(std::min(total.gpu, kGpuCap), 10);
  row["vram_mb"] = rounded(total.vram, 1);
  row["ram_mb"] = rounded(total.ram, 1);
  row["io_mbs"] = rounded(total.io, 100);
  // Null tells an unknown folder apart from an empty one.
  row["disk_mb"] = disk_mb ? rounded(*disk_mb, 1) : base::Json();
  row["parts"] = std::move(parts);
  return row;
}

}  // namespace

std::string footprint_part(std::string_view exe) {
  const std::string lower = base::ascii_lower(exe);
  for (const PartRule& rule : kPartByExe) {
    if (rule.exe == lower) return std::string(rule.part);
  }
  if (lower.size() >= kPresentMonPrefix.size() && lower.starts_with(kPresentMonPrefix)) {
    return std::string(kPartPresentMon);
  }
  // Works on the name as given, not the lower-case copy, so the page shows its own capitals:
  // "MyTool.exe" becomes "MyTool".
  std::string_view name = exe;
  if (name.ends_with(".exe")) name.remove_suffix(4);
  if (name.ends_with(".EXE")) name.remove_suffix(4);
  return std::string(name);
}

base::Json own_footprint(FootprintState& state, const FootprintInputs& inputs, FootprintProbes& probes) {
  // A copy, since labels are added to it during the run and the inputs are constant.
  SuiteProcesses table = inputs.suite;
  add_own_tools(table, inputs);
  // The stored time starts at 0 and `now` is in Unix seconds, so the first run does this work at
  // once; later ones wait more than 30 s.
  if (inputs.now - state.last_window_throttle > kWindowThrottleEverySecs) {
    state.last_window_throttle = inputs.now;
    throttle_app_window(state, probes);
    relabel_python_processes(state, inputs, table, probes);
  }
  // Runs every time, as the table is new in each run while the labels are refreshed less often.
  // `try_emplace` leaves an existing label alone.
  for (const auto& [pid, label] : state.python_app_labels) table.try_emplace(pid, label);
  // Forgetting pids that left the list keeps the set small and lets a later browser with a reused
  // pid be throttled in its turn.
  std::erase_if(state.throttled_window_pids,
                [&](std::uint32_t pid) { return find_process(inputs.processes, pid) == nullptr; });

  // Static, so the reference below stays valid when no CPU table is given; each process then reads
  // 0.
  static const std::unordered_map<std::uint32_t, double> kNoReadings;
  const auto& cpu = inputs.cpu != nullptr ? *inputs.cpu : kNoReadings;
  const auto gpu = gpu_table(inputs.gpu_rows);
  std::unordered_map<std::uint32_t, IoMark> own_io_table;
  std::map<std::string, AppGroup, std::less<>> groups;

  for (const core::ProcInfo& process : inputs.processes) {
    const auto label = table.find(process.pid);
    if (label == table.end()) continue;
    const auto reading = cpu.find(process.pid);
    const auto use = gpu.find(process.pid);
    const double io = io_rate_mbs(state, process, inputs.now);
    // New marks go to a local table while the rates still read the old one. Swapping it in after
    // the loop also drops the marks of processes that are gone or no longer labelled.
    own_io_table[process.pid] = {process.create_time, process.io_bytes, inputs.now};

    AppGroup& group = groups[label->second];
    const std::string name = footprint_part(process.name);
    PartSums& part = part_of(group, name);
    part.n += 1;
    part.cpu += reading != cpu.end() ? reading->second : 0.0;
    part.gpu += use != gpu.end() ? use->second.gpu : 0.0;
    part.vram += use != gpu.end() ? use->second.vram : 0.0;
    part.ram += static_cast<double>(process_memory_bytes(process)) / kBytesPerMb;
    part.io += io;
    // If the path can't be read, the folder stays empty and the app's next engine process is
    // tried.
    if (name == kPartEngine && !group.folder) {
      if (const std::optional<std::string> image = probes.image_path(process.pid)) {
        group.folder = std::filesystem::path(base::path_from_utf8(*image)).parent_path();
      }
    }
  }
  state.own_io_table = std::move(own_io_table);

  base::Json apps = base::Json::array();
  // Rows follow the fixed order of the suite, and an app with no process still gets one, marked as
  // not running.
  for (const SuiteApp& app : kSuiteApps) {
    const auto group = groups.find(app.label);
    if (group == groups.end()) {
      apps.push_back(base::Json{{"app", app.label}, {"running", false}});
      continue;
    }
    const std::optional<std::filesystem::path> folder =
        app.label == kOwnAppLabel ? std::optional(inputs.program_dir) : group->second.folder;
    std::optional<double> disk_mb;
    if (folder) disk_mb = folder_size_mb(state, *folder, inputs.now, probes);
    apps.push_back(app_row(app.label, group->second, disk_mb));
  }
  return base::Json{{"apps", std::move(apps)}, {"t", base::json_number(inputs.now)}};
}

}  // namespace vq::engine
