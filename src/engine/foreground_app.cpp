// The foreground-app step, on the engine thread while no game runs.
#include "core/desktop.h"
#include "core/own_process.h"
#include "core/processes.h"
#include "engine/engine_state.h"
#include "engine/foreground_choice.h"

namespace vq::engine {
namespace {

// An empty result means there is no timing to judge by, so the target cannot be given up for
// drawing no frames.
std::optional<CaptureTiming> capture_timing(const EngineState& state) {
  if (!state.capture.running || !state.capture.running->status) return std::nullopt;
  return CaptureTiming{frames::capture_started_at(*state.capture.running->status),
                       frames::last_frame_time(state.hub())};
}

}  // namespace

void foreground_app_step(EngineState& state, const Tick& tick) {
  const DesktopProbe desktop{.own_pid = core::current_process_id(),
                             .foreground_pid = core::foreground_pid,
                             .foreground_title = core::foreground_window_title,
                             .alive = core::is_process_alive,
                             .image_path = core::process_image_path};
  // The probe hands over functions, not values, so each desktop query is made only if the decision
  // gets that far.
  ForegroundMoves moves =
      foreground_moves(state.targets, desktop, state.processes.list, capture_timing(state), tick.now);
  // One call can ask for both moves, when the old target is given up just as a waiting candidate
  // is confirmed. The drop has to go first, or it would clear the target just taken.
  if (moves.drop) switch_capture_target(state, std::nullopt);
  if (moves.take) switch_capture_target(state, std::move(moves.take));
}

}  // namespace vq::engine
