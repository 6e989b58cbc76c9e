// Which processes use the GPU, how much and for what, and which adapter a process runs on: the
// GPU engine and process-memory counters, with the NVIDIA library's per-process use taking
// precedence where it has a reading.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/json.h"
#include "sys/nvml.h"
#include "sys/pdh_query.h"

namespace vq::sys {

// Per process, per adapter key: 10 × its engine percentages there + its dedicated MiB there.
using AdapterScores = std::unordered_map<std::uint32_t, std::unordered_map<std::string, double>>;

// Held by the monitoring engine for the run.
struct GpuProcessSampler {
  PdhQuery query;                // opened from kGpuProcessCounters
  AdapterScores adapter_scores;  // of the most recent sample
};

struct GpuProcessRow {
  std::string name;
  std::string engine;  // display label of the busiest engine type
  double gpu = 0;      // percent of that engine, at most 100
  double vram_mb = 0;  // dedicated video memory, MiB
  std::uint32_t pid = 0;
};

using ProcessNames = std::unordered_map<std::uint32_t, std::string>;

inline constexpr std::size_t kMaxGpuProcessRows = 200;

// The busiest processes first (then by video memory), at most 200; only processes with a name.
// Replaces the sampler's adapter scores.
std::vector<GpuProcessRow> gpu_sample_processes(GpuProcessSampler& sampler, const NvmlProcessLoads& nvml,
                                                const ProcessNames& names);

// The same from one read of the query ("eng" and "mem"); the scores go to `scores`.
std::vector<GpuProcessRow> gpu_process_rows(const CounterArrays& arrays, const NvmlProcessLoads& nvml,
                                            const ProcessNames& names, AdapterScores& scores);

// The adapter with the process's highest score in the most recent sample.
std::optional<std::string> gpu_adapter_of_pid(const GpuProcessSampler& sampler, std::uint32_t pid);
std::optional<std::string> gpu_adapter_of_pid(const AdapterScores& scores, std::uint32_t pid);

// {pid, name, gpu, engine, vram_mb}.
base::Json gpu_process_json(const GpuProcessRow& row);

// The Spanish label of an engine type ("3d" → "3D", "copy" → "Copia"); unknown types as they are.
std::string engine_label(std::string_view engine_type);

}  // namespace vq::sys
