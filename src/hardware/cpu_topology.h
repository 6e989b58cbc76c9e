// How the processor is built, as far as a game's render threads care: physical and logical cores,
// performance and efficiency cores, core complexes with their own L3 cache, the fast cores, and a
// short advice text. From Windows' processor records, else from two tables of processor models.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::hardware {

// One processor-core record of the topology buffer.
struct CoreRecord {
  bool has_mask = false;  // the record holds a first group affinity
  std::uint16_t group = 0;
  std::uint64_t mask = 0;             // of the first group affinity
  std::uint32_t threads = 0;          // logical processors over all of its group affinities
  std::uint8_t efficiency_class = 0;  // higher is faster
};

// One level-3 cache record with a non-zero first mask.
struct L3CacheRecord {
  std::uint32_t size = 0;  // bytes
  std::uint16_t group = 0;
  std::uint64_t mask = 0;
};

// The records of a GetLogicalProcessorInformationEx(RelationAll) buffer, in buffer order; nothing when
// the buffer holds none. Truncated records end the walk.
std::optional<std::vector<CoreRecord>> parse_core_records(std::span<const std::uint8_t> buffer);
std::optional<std::vector<L3CacheRecord>> parse_l3_records(std::span<const std::uint8_t> buffer);

// The CpuTopology {cores, threads, p_cores, e_cores, p_threads, hybrid, ccds, fast_cores,
// fast_threads, source, note, smt[, ccd_kind]} from a topology buffer (nothing when Windows gave
// none), the processor name and the caller's physical and logical counts.
base::Json cpu_topology_of(std::optional<std::span<const std::uint8_t>> buffer, std::string_view name,
                           std::optional<std::int64_t> cores, std::optional<std::int64_t> threads);

// The same, reading this machine's topology on every call.
base::Json cpu_topology(std::string_view name, std::optional<std::int64_t> cores,
                        std::optional<std::int64_t> threads);

// "24 núcleos físicos (8 P-cores + 16 E-cores) · 32 hilos (16 en P-cores)"; empty without a core count.
std::string cpu_topology_text(const base::Json& topology);

// The group-0 affinity mask of the slowest cores of a buffer; nothing unless the cores differ.
std::optional<std::uint64_t> efficiency_mask_of(std::span<const std::uint8_t> buffer);

// The same for this machine, worked out on first use and kept for the run.
std::optional<std::uint64_t> efficiency_core_mask();

}  // namespace vq::hardware
