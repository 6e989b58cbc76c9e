// What limits the frame rate right now, and what on the PC gets in the way: the live snapshot's
// `interf`.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "verdict/background_apps.h"

namespace vq::verdict {

// The `label`s, lower-cased, of the graphics card's clock limits whose `level` is "red".
std::vector<std::string> red_throttle_labels(const base::Json& throttle);

// The maker's apps other than this program, each {level, app, short, text}.
base::Json suite_rows(const std::vector<AppUsage>& suite);

// `processes` holds {name, pid, cpu, ram_mb} rows and `gpu_processes` {pid, name, gpu, engine,
// vram_mb} rows; `own_pids` names the program's own processes and its sibling apps'.
base::Json live_diagnosis(const base::Json& snapshot, const base::Json& processes,
                          const base::Json& gpu_processes, const std::optional<std::string>& game_exe,
                          const std::map<std::uint32_t, std::string>& own_pids);

}  // namespace vq::verdict
