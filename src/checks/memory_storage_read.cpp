// The memory and storage sections on this PC: the probe's facts, the game volume's free space and the
// processor's topology.
#include <filesystem>
#include <system_error>

#include "base/file_path.h"
#include "base/json_lookup.h"
#include "checks/memory_storage_checks.h"
#include "hardware/cpu_topology.h"
#include "sys/process_cpu.h"

namespace vq::checks {

namespace {

// The free bytes the program may use on the folder's volume.
std::optional<double> free_bytes(const std::string& folder) {
  // With an error code the call reports a missing or unreadable volume instead of throwing, and
  // the caller then leaves out the free space row.
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(base::path_from_utf8(folder), error);
  if (error) return std::nullopt;
  return static_cast<double>(space.available);
}

}  // namespace

// Expects the probe, the processor name in the info and the game folders to be filled in already.
// Rows are appended in the order of the calls.
void run_memory_storage_checks(CheckRun& run) {
  const MemoryFacts memory = memory_facts(run.probe);
  if (auto row = ram_total_row(memory)) run.add(std::move(*row));
  // An unknown module count drops the channel row, the speed row and the "ddr" info together.
  if (memory.modules > 0) {
    run.add(ram_channels_row(memory.modules));
    run.stage(kMemoryStage);
    run.add(ram_speed_row(memory, rated_memory_speed(run.probe)));
    run.info["ddr"] = memory.type;
  }
  const std::string cpu(base::json_text(base::json_member(run.info, "cpu")).value_or(""));
  if (auto row = cpu_row(run.info, run.probe)) run.add(std::move(*row));
  if (auto row = smt_row(cpu, run.probe)) run.add(std::move(*row));
  run.add(pagefile_row(run.probe));
  run.add(game_disk_row(run.game_dirs, run.probe));
  if (!run.game_dirs.empty()) {
    // Uses the same first folder as the disk row, so both rows describe one drive.
    if (const auto bytes = free_bytes(run.game_dirs.front())) {
      run.add(game_disk_free_row(drive_letter(run.game_dirs.front()), *bytes));
    }
  }
}

// Has to run after the processor row was added, since it writes into that row.
void run_topology_note(CheckRun& run) {
  run.stage(kTopologyStage);
  const base::Json* probe_cpu = base::json_member(run.probe, "cpu");
  std::optional<std::int64_t> cores;
  if (const auto value = base::json_uint(base::json_member(probe_cpu, "NumberOfCores"))) {
    cores = static_cast<std::int64_t>(*value);
  }
  std::optional<std::int64_t> threads =
      base::json_int(base::json_member(probe_cpu, "NumberOfLogicalProcessors"));
  // A missing thread count is replaced by the system's own; a missing core count is passed on as
  // unknown.
  if (!threads) threads = static_cast<std::int64_t>(sys::logical_cpu_count());
  const std::string cpu(base::json_text(base::json_member(run.info, "cpu")).value_or(""));
  add_topology_note(run, hardware::cpu_topology(cpu, cores, threads));
}

}  // namespace vq::checks
