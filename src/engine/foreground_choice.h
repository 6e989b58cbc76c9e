// Which application in the foreground the engine measures while no game runs: it must stay in
// front for two looks in a row, must not be one of the desktop's, the streaming or the program's own
// windows, and one that draws no frames is given up and left alone for a while.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/processes.h"
#include "engine/game_targets.h"

namespace vq::engine {

// What the step asks of the desktop, only when it needs the answer.
struct DesktopProbe {
  std::uint32_t own_pid = 0;
  std::function<std::optional<std::uint32_t>()> foreground_pid;
  std::function<std::string()> foreground_title;
  std::function<bool(std::uint32_t)> alive;
  std::function<std::optional<std::string>(std::uint32_t)> image_path;
};

// The running capture's start and the last frame it delivered, Unix seconds.
struct CaptureTiming {
  double started_at = 0;
  double last_frame = 0;
};

// What the step does to the measured application: give it up, then perhaps take another.
struct ForegroundMoves {
  bool drop = false;
  std::optional<CaptureTarget> take;
};

// One look at the foreground at `now`; keeps the pending candidate, the no-frames list and the time
// of the last look in `targets`. `capture` is present while a capture runs.
ForegroundMoves foreground_moves(TargetState& targets, const DesktopProbe& desktop,
                                 std::span<const core::ProcInfo> processes,
                                 const std::optional<CaptureTiming>& capture, double now);

// Executables that are never measured as the application in front (lower-case names).
bool is_excluded_foreground_exe(std::string_view lower_name);

}  // namespace vq::engine
