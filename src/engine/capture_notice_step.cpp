/*
 * Turns the recorder's status into the on-screen progress notice of a running capture. Each call
 * reads the status afresh, compares the resulting active state with the one last shown, and
 * touches the window only on a change, while the elapsed seconds are refreshed on every active
 * call. The progress values are shared with the DLSS measurement, which takes precedence: while it
 * runs, nothing here writes to them.
 */
#include "engine/capture_notice_step.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/json_lookup.h"
#include "common/backend.h"
#include "overlay/notice_windows.h"
#include "overlay/overlay_state.h"
#include "recorder/recording_lifecycle.h"

namespace vq::engine {
namespace {

constexpr std::uint32_t kCaptureColour = 0xFF5EC8FF;

overlay::ProgressNotice capture_notice() {
  if (overlay::english_wanted()) {
    return {"CAPTURING GAME PERFORMANCE",
            "FPS, stutters, CPU and GPU of this capture are being measured (no video is recorded)",
            kCaptureColour};
  }
  return {"CAPTURANDO EL PERFORMANCE DEL JUEGO",
          "Se miden FPS, tirones, CPU y GPU de esta captura (no se graba video)", kCaptureColour};
}

// A missing or non-finite value counts as 0. The clamp comes before the cast because converting a
// double outside the 32-bit range is undefined; 12.9 becomes 12 and -3 becomes 0.
std::uint32_t elapsed_seconds(const base::Json& status) {
  const std::optional<double> elapsed = base::json_double(base::json_member(status, "elapsed"));
  if (!elapsed || !std::isfinite(*elapsed)) return 0;
  return static_cast<std::uint32_t>(
      std::clamp(*elapsed, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

}  // namespace

void capture_notice_step(const EngineState& state, const Tick& tick) {
  static bool shown = false;  // the engine thread's alone
  base::Json status;
  if (const auto recorder = common::backend().recorder.get()) status = recorder::recorder_status(*recorder);
  const std::optional<double> waiting = base::json_double(base::json_member(status, "waiting"));
  // A recording with waiting time left does not count as active yet; a missing value or 0 does not
  // hold it back.
  const bool active = tick.active() && base::json_bool(base::json_member(status, "recording")) == true &&
                      !(waiting && *waiting > 0) && state.targets.game.has_value();
  overlay::ProgressValues& values = overlay::progress_values();
  // Neither its text nor its seconds may mix into a DLSS measurement's progress: the capture's
  // notice is shown again once the measurement has hidden its own.
  if (values.measuring.load()) {
    shown = false;
    return;
  }
  switch (overlay::capture_notice_change(shown, active)) {
    case overlay::CaptureNoticeChange::show:
      values.capture.store(true);
      // The field is shared, so a target left there by another notice must not carry over to the
      // capture.
      values.target_s.store(0);
      overlay::show_progress_notice(capture_notice());
      break;
    case overlay::CaptureNoticeChange::hide:
      values.capture.store(false);
      overlay::show_progress_notice(std::nullopt);
      break;
    case overlay::CaptureNoticeChange::none:
      break;
  }
  if (active) values.elapsed_s.store(elapsed_seconds(status));
}

}  // namespace vq::engine
