/*
 * Answers the settings page, the status query, the toggle and the streaming page from one shared
 * state. The configuration lives in the preferences: readers rebuild the effective version from
 * there, and writers store a whole configuration back and save it. The enabled and moving flags
 * are separate atomics that take effect at once, so they are set before ensure_window, which
 * consults them, and a repaint request follows. The window and the hotkey are reached through
 * hooks that may be unset.
 */
#include "overlay/overlay_settings.h"

#include "base/json_lookup.h"
#include "common/live_view.h"
#include "overlay/overlay_config.h"

namespace vq::overlay {
namespace {

base::Json catalogue_json() {
  base::Json list = base::Json::array();
  for (const OverlayItem& item : item_catalogue())
    list.push_back(base::Json{{"id", item.id}, {"label", item.label}, {"unit", item.unit}});
  return list;
}

// Copies the text within one statement, so the lock is released before the JSON is built.
base::Json error_json(OverlayState& state) {
  const std::optional<std::string> error = *state.window_error.lock();
  return error ? base::Json(*error) : base::Json();
}

void set_preference(OverlayState& state, std::string_view key, base::Json value) {
  state.view->preferences.lock()->operator[](std::string(key)) = std::move(value);
}

// Starts the window for a flag that shows it; a window that cannot be made is the status's error.
void ensure_window(OverlayState& state) {
  // While the overlay is off nothing is started, and an earlier error stays as it was.
  if (!overlay_on(state) || !state.hooks.start_window) return;
  if (state.hooks.start_window()) {
    *state.window_error.lock() = std::nullopt;
  } else {
    *state.window_error.lock() = std::string(kWindowFailed);
  }
}

void repaint(OverlayState& state) {
  if (state.hooks.repaint) state.hooks.repaint();
}

// Registers the combination (an empty one: none) and keeps whether the overlay now has a working key.
HotkeyOutcome change_hotkey(OverlayState& state, const std::string& hotkey) {
  HotkeyOutcome outcome{true, {}};
  if (state.hooks.set_hotkey) outcome = state.hooks.set_hotkey(hotkey);
  // Clearing the key can succeed yet leaves no working key, so an empty text stores false even
  // with an ok outcome.
  state.hotkey_ok.store(outcome.ok && !hotkey.empty());
  return outcome;
}

}  // namespace

base::Json overlay_config(OverlayState& state) {
  // The guard has to outlive the merge, because json_member gives a pointer into the locked
  // preferences.
  const auto preferences = state.view->preferences.lock();
  return effective_overlay_config(base::json_member(*preferences, kOverlayPrefKey));
}

bool save_overlay_config(OverlayState& state, const base::Json& config) {
  set_preference(state, kOverlayPrefKey, config);
  // Negated because a result that tests true means the save failed.
  return !common::save_settings(*state.view);
}

base::Json overlay_settings_view(OverlayState& state) {
  return base::Json{{"cfg", overlay_config(state)},
                    {"items", catalogue_json()},
                    {"hotkey_ok", state.hotkey_ok.load()},
                    {"move", state.moving.load()},
                    {"err", error_json(state)}};
}

base::Json overlay_action(OverlayState& state, const base::Json& body) {
  const base::Json before = overlay_config(state);
  base::Json config = apply_overlay_change(before, body);
  bool ok = true;
  std::string message(kSaved);

  const std::string previous = base::json_get_text(before, "hotkey");
  const std::string hotkey = base::json_get_text(config, "hotkey");
  if (hotkey != previous) {
    const HotkeyOutcome outcome = change_hotkey(state, hotkey);
    if (outcome.ok) {
      // Records the deliberate choice that move_off_ctrl_shift_o looks for at start-up; without it
      // the key would be replaced by the default. This changes only the preferences in memory, and
      // the save below covers it too.
      if (is_ctrl_shift_o(hotkey)) set_preference(state, kHotkeyOPref, true);
    } else {
      // A combination the system refused is not kept: the one before is registered again and stays
      // the overlay's key, now and at the next start.
      ok = false;
      message = outcome.message;
      config["hotkey"] = previous;
      (void)change_hotkey(state, previous);
    }
  }
  // Placement mode is not a configuration key, so it is read straight from the body and is not
  // stored with the rest.
  if (const std::optional<bool> move = base::json_bool(base::json_member(body, "move")))
    state.moving.store(*move);
  state.enabled.store(base::json_get_bool(config, "enabled", false));
  // A change in force now but forgotten at the next start is not told as saved.
  if (!save_overlay_config(state, config) && ok) {
    // Reached only when nothing failed before, so a refused hotkey keeps its own message. The save
    // is attempted in both cases, which keeps the other changes of the same request.
    ok = false;
    message = std::string(kNotSaved);
  }
  ensure_window(state);
  repaint(state);
  return base::Json{{"ok", ok}, {"msg", message}, {"cfg", config}};
}

base::Json overlay_status(OverlayState& state) {
  std::string hotkey;
  if (state.hooks.current_hotkey) hotkey = state.hooks.current_hotkey().value_or("");
  return base::Json{{"on", state.enabled.load()}, {"hotkey", hotkey}, {"err", error_json(state)}};
}

void toggle_overlay(OverlayState& state) {
  const bool on = !state.enabled.load();
  state.enabled.store(on);
  base::Json config = overlay_config(state);
  config["enabled"] = on;
  (void)save_overlay_config(state, config);
  ensure_window(state);
  repaint(state);
}

base::Json obs_overlay_data(OverlayState& state, std::string_view ids) {
  mark_fetched(state);
  base::Json ov;
  {
    // The rows are copied under the lock and filtered after it is released. Without an "ov" array
    // the copy stays null and select_rows returns an empty list.
    const auto snapshot = state.view->snapshot.lock();
    if (const base::Json* rows = base::json_array(base::json_member(*snapshot, "ov"))) ov = *rows;
  }
  return base::Json{{"rows", select_rows(ov, ids)}};
}

std::string overlay_frame_bytes(OverlayState& state, std::uint32_t have) {
  mark_fetched(state);
  repaint(state);
  return frame_bytes(*state.frame.lock(), have);
}

base::Json overlay_items() {
  const SharedOverlayState state = overlay_state();
  if (!state) return nullptr;
  const base::Json config = overlay_config(*state);
  const base::Json* items = base::json_member(config, "items");
  return items ? *items : base::Json();
}

}  // namespace vq::overlay
