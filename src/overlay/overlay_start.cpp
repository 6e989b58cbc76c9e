/*
 * Wires the overlay together at start-up: hotkey slot, state, window and saved settings. The hooks
 * are built before the state they serve, so the window hook finds it through a shared weak pointer
 * filled in afterwards. Publishing comes before the key is registered, because its handler,
 * toggle_shared_overlay, does nothing until a state is published.
 */
#include "overlay/overlay_start.h"

#include "base/clock.h"
#include "base/json_lookup.h"
#include "core/hotkeys.h"
#include "overlay/overlay_config.h"
#include "overlay/overlay_settings.h"
#include "overlay/overlay_window.h"

namespace vq::overlay {
namespace {

using base::monotonic_secs;

OverlayHooks window_hooks(const core::HotkeySlot& slot, std::function<bool()> english,
                          const std::shared_ptr<std::weak_ptr<OverlayState>>& self) {
  OverlayHooks hooks;
  hooks.set_hotkey = [slot](std::string_view text) {
    const core::HotkeyResult result = core::hotkey_set(slot, text);
    return HotkeyOutcome{result.ok, result.message};
  };
  hooks.current_hotkey = [slot] { return core::hotkey_current(slot); };
  // Holds a weak reference because the state owns its hooks: a strong one would form a cycle and
  // keep the state alive for good. Once the state is gone the hook returns false.
  hooks.start_window = [self] {
    const SharedOverlayState state = self->lock();
    return state && start_overlay_window(state);
  };
  hooks.repaint = repaint_overlay_window;
  hooks.now = monotonic_secs;
  hooks.english = std::move(english);
  return hooks;
}

// Ctrl+Shift+O opens some games' own overlays, so it is kept only when the user chose it knowingly.
void move_off_ctrl_shift_o(OverlayState& state, base::Json& config) {
  // Comparing with true makes a missing or non-boolean preference count as not chosen.
  const bool chosen =
      base::json_bool(base::json_member(*state.view->preferences.lock(), kHotkeyOPref)) == true;
  if (!is_ctrl_shift_o(base::json_get_text(config, "hotkey")) || chosen) return;
  config["hotkey"] = std::string(kDefaultHotkey);
  (void)save_overlay_config(state, config);
}

}  // namespace

SharedOverlayState start_overlay(const common::SharedLiveView& view, std::function<bool()> english) {
  const core::HotkeySlot slot = core::make_hotkey(std::string(kOverlayHotkeyLabel), toggle_shared_overlay);
  const auto self = std::make_shared<std::weak_ptr<OverlayState>>();
  auto state = std::make_shared<OverlayState>(view, window_hooks(slot, std::move(english), self));
  *self = state;
  publish_overlay_state(state);

  base::Json config = overlay_config(*state);
  move_off_ctrl_shift_o(*state, config);
  (void)start_overlay_window(state);
  const std::string hotkey = base::json_get_text(config, "hotkey");
  // With an empty hotkey nothing is registered and hotkey_ok keeps its initial false.
  if (!hotkey.empty()) state->hotkey_ok.store(core::hotkey_set(slot, hotkey).ok);
  if (base::json_get_bool(config, "enabled", false)) state->enabled.store(true);
  return state;
}

void toggle_shared_overlay() {
  if (const SharedOverlayState state = overlay_state()) toggle_overlay(*state);
}

}  // namespace vq::overlay
