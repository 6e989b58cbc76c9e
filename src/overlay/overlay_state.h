// The overlay's one process-wide state: its flags, the hotkey it answers to, the rows and the last
// picture the window painted, and when the streaming page last fetched them. The window and the
// hotkey are reached through hooks, so the settings logic runs without them.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/guarded.h"
#include "base/json.h"
#include "common/live_view.h"
#include "overlay/frame_bytes.h"
#include "overlay/overlay_items.h"

namespace vq::overlay {

struct HotkeyOutcome {
  bool ok = false;
  std::string message;
};

struct OverlayHooks {
  std::function<HotkeyOutcome(std::string_view text)> set_hotkey;  // empty text: none
  std::function<std::optional<std::string>()> current_hotkey;
  std::function<bool()> start_window;  // starts the window when it is not there; whether it exists
  std::function<void()> repaint;
  std::function<double()> now;    // monotonic seconds
  std::function<bool()> english;  // the pages asked for English
};

struct OverlayState {
  OverlayState(common::SharedLiveView live, OverlayHooks with)
      : view(std::move(live)), hooks(std::move(with)) {}

  common::SharedLiveView view;
  OverlayHooks hooks;
  std::atomic<bool> enabled{false};
  std::atomic<bool> moving{false};  // shown and draggable while the user places it
  std::atomic<bool> hotkey_ok{false};
  std::atomic<std::uint32_t> measured_pid{0};
  std::atomic<bool> paused{false};  // the spike test hides it for a phase
  std::atomic<double> fetched_at{-1e9};
  base::Guarded<std::optional<std::string>> window_error;
  base::Guarded<std::vector<OverlayRow>> rows;
  base::Guarded<std::vector<double>> spark;  // the frame-time trace `ftgraph` draws
  base::Guarded<OverlayFrame> frame;
};

using SharedOverlayState = std::shared_ptr<OverlayState>;

// The process-wide state: none until start-up publishes it, once.
SharedOverlayState overlay_state();
void publish_overlay_state(SharedOverlayState state);

// Either on-flag is set.
bool overlay_on(const OverlayState& state);
// The picture was fetched (frame or streaming rows) less than `seconds` ago.
bool overlay_polled_within(double seconds);
void mark_fetched(OverlayState& state);
// Whether the pages asked for English; false before the state exists.
bool english_wanted();

}  // namespace vq::overlay
