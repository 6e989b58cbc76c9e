/*
 * Joins the process list with per-pid CPU readings into JSON rows, each carried beside the plain
 * numbers that callers can order it by. The output of process_cpu_rows fits top_process_rows,
 * which ranks and cuts it, while the jump rows start from the readings and leave here unranked.
 * Nothing is kept between calls.
 */
#include "engine/process_rows.h"

#include <algorithm>

#include "engine/memory_sensors.h"

namespace vq::engine {
namespace {

// On Windows pid 0 is the idle process and pid 4 the System process; the <= test drops both.
constexpr std::uint32_t kLastSystemPid = 4;
constexpr double kBytesPerMb = 1048576.0;
constexpr double kCpuWeight = 4.0;
constexpr double kMbPerPoint = 500.0;

}  // namespace

std::vector<ProcessCpuRow> process_cpu_rows(std::span<const core::ProcInfo> list, const CpuReadings& cpu) {
  std::vector<ProcessCpuRow> rows;
  for (const core::ProcInfo& process : list) {
    if (process.pid <= kLastSystemPid) continue;
    const auto reading = cpu.find(process.pid);
    if (reading == cpu.end()) continue;
    const double ram_mb = static_cast<double>(process.working_set) / kBytesPerMb;
    rows.push_back({reading->second, ram_mb,
                    base::Json{{"name", process.name},
                               {"cpu", base::json_number(reading->second)},
                               {"ram_mb", base::json_number(ram_mb)},
                               {"pid", process.pid}}});
  }
  return rows;
}

base::Json top_process_rows(std::vector<ProcessCpuRow> rows, std::size_t count) {
  // One percent of CPU weighs as much as 2000 MB: 10 % with 1000 MB scores 40 + 2 = 42, and an
  // idle process with 8000 MB scores 16.
  const auto score = [](const ProcessCpuRow& row) { return row.cpu * kCpuWeight + row.ram_mb / kMbPerPoint; };
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const ProcessCpuRow& a, const ProcessCpuRow& b) { return score(a) > score(b); });
  base::Json top = base::Json::array();
  for (std::size_t i = 0; i < rows.size() && i < count; ++i) top.push_back(std::move(rows[i].row));
  return top;
}

std::vector<CpuJumpRow> process_cpu_jump_rows(const CpuReadings& cpu, const std::set<std::uint32_t>& excluded,
                                              std::span<const core::ProcInfo> list,
                                              const CpuReadings& average) {
  std::vector<CpuJumpRow> rows;
  // The readings are an unordered map, so the order of the rows is unspecified.
  for (const auto& [pid, use] : cpu) {
    if (excluded.contains(pid)) continue;
    const core::ProcInfo* process = find_process(list, pid);
    if (process == nullptr) continue;
    const auto avg = average.find(pid);
    if (avg == average.end()) continue;
    // Falls are kept too: a use of 5 against an average of 8 gives a jump of -3.
    rows.push_back({use - avg->second, base::Json{{"name", process->name},
                                                  {"cpu", base::json_number(use)},
                                                  {"avg", base::json_number(avg->second)}}});
  }
  return rows;
}

}  // namespace vq::engine
