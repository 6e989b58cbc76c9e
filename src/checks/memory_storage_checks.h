// The checks of "CPU, memoria y almacenamiento": installed memory, channels, memory speed against the
// modules' rated speed, the processor, Hyper-Threading/SMT, the page file, the game's disk and its free
// space; and, after the network rows, the processor's topology in the `cpu` row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "checks/check_run.h"
#include "checks/run_frame.h"

namespace vq::checks {

inline constexpr std::string_view kMemoryStage = "memoria RAM";
inline constexpr std::string_view kTopologyStage = "topología del procesador";

// Reads the machine and appends the section's rows.
void run_memory_storage_checks(CheckRun& run);
void run_topology_note(CheckRun& run);

// Nothing when no memory is known at all.
std::optional<base::Json> ram_total_row(const MemoryFacts& memory);
base::Json ram_channels_row(std::size_t modules);
// The lowest rated speed of the probe's modules, from their part numbers.
std::optional<std::uint32_t> rated_memory_speed(const base::Json& probe);
base::Json ram_speed_row(const MemoryFacts& memory, const std::optional<std::uint32_t>& rated);

std::optional<base::Json> cpu_row(const base::Json& info, const base::Json& probe);
// Whether the processor model has a second thread per core, by its name.
bool model_has_smt(std::string_view cpu_name);
std::optional<base::Json> smt_row(std::string_view cpu_name, const base::Json& probe);
base::Json pagefile_row(const base::Json& probe);

// The game folder's drive letter, or "".
std::string drive_letter(std::string_view folder);
// `game_disk` from the first game folder and the probe's disks; the gray row when there is none.
base::Json game_disk_row(const std::vector<std::string>& game_dirs, const base::Json& probe);
base::Json game_disk_free_row(std::string_view letter, double free_bytes);

// Replaces the `cpu` row's detail with the topology's text.
void add_topology_note(CheckRun& run, const base::Json& topology);

}  // namespace vq::checks
