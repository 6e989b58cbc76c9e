// The frame of one analysis run, apart from the machine: the game folders and their drives, the
// probe script for those drives, the facts the probe puts into `info`, the memory figures several
// checks share, the hardware-balance request and the result object.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "checks/check_run.h"

namespace vq::checks {

// The configured `game_dir`, the game folder of the last game process, then each `cod` install's
// `path` (an entry without a text path gives ""), kept in that order when non-empty and `exists`.
std::vector<std::string> existing_game_dirs(const base::Json& config,
                                            const std::optional<std::string>& game_folder,
                                            const base::Json& installs,
                                            const std::function<bool(const std::string&)>& exists);

// The drive letters of folders written "X:…", upper case, sorted, each once.
std::vector<char> game_drive_letters(const std::vector<std::string>& dirs);

// The probe script: the second part put in place of its placeholder line, and the drive letters
// assigned to $letters just before the loop over them.
std::string check_probe_script(std::string_view part_one, std::string_view part_two,
                               const std::vector<char>& letters);

// info `cpu`, `cpu_base_mhz`, `os`, `board`, `bios`, `firmware` and `disk_style`, in this order.
void add_probe_info(CheckRun& run, const std::optional<std::string>& firmware);

// The installed memory as the memory checks and the balance request see it.
struct MemoryFacts {
  double bytes = 0;          // the modules' capacities, else the system's total
  std::size_t modules = 0;   // entries of the probe's `mem`
  std::uint64_t speed = 0;   // the lowest configured speed, MT/s (0 when any is unknown)
  std::string type = "RAM";  // "DDR4", "DDR5" or "RAM"
};
MemoryFacts memory_facts(const base::Json& probe);

// The installed memory in whole GB, halves to even.
double memory_gb(const MemoryFacts& memory);

// The arguments of the hardware-balance request, from what the sections wrote into `info`.
base::Json balance_arguments(const CheckRun& run, const MemoryFacts& memory);

// {checks, info, categories}.
base::Json check_result(CheckRun& run);

}  // namespace vq::checks
