// The snapshot's `game` object: which game runs, in a short form for quiet ticks and a full one,
// with its processor use, threads and time since it was found, for the sensor object.
#pragma once

#include <optional>
#include <span>

#include "base/json.h"
#include "core/processes.h"
#include "engine/game_targets.h"
#include "sys/process_cpu.h"

namespace vq::engine {

// {running: false} without a game; else running, name, pid, title, main, path, no_fps.
base::Json short_game_json(const std::optional<CaptureTarget>& game);

// As the short form with cpu, threads and uptime before no_fps; {running: false} also when the
// game's pid is not among the processes.
base::Json full_game_json(const std::optional<CaptureTarget>& game, std::span<const core::ProcInfo> processes,
                          const sys::ProcessCpuShares& cpu, double now);

}  // namespace vq::engine
