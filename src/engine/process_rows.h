// Rows of the engine's process lists: the processes by CPU use and memory, and the processes whose
// CPU use jumped above their average.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/json.h"
#include "core/processes.h"

namespace vq::engine {

using CpuReadings = std::unordered_map<std::uint32_t, double>;

struct ProcessCpuRow {
  double cpu = 0;
  double ram_mb = 0;
  base::Json row;  // {name, cpu, ram_mb, pid}
};

// In list order: every process above pid 4 that has a CPU reading.
std::vector<ProcessCpuRow> process_cpu_rows(std::span<const core::ProcInfo> list, const CpuReadings& cpu);

// The top rows: ranked by cpu × 4 + ram_mb / 500, highest first, equals in list order.
base::Json top_process_rows(std::vector<ProcessCpuRow> rows, std::size_t count);

struct CpuJumpRow {
  double jump = 0;  // cpu − avg
  base::Json row;   // {name, cpu, avg}
};

// In the order of the readings: each process not excluded that is in the list and has an average.
std::vector<CpuJumpRow> process_cpu_jump_rows(const CpuReadings& cpu, const std::set<std::uint32_t>& excluded,
                                              std::span<const core::ProcInfo> list,
                                              const CpuReadings& average);

}  // namespace vq::engine
