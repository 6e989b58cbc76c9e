/*
 * Links the engine's tick to the shared overlay state. The watch step first records in the tick
 * whether the overlay is seen, and the item look-ups tell the rest of the engine what it needs
 * measured. The feed step then builds the rows from the finished snapshot, publishes them as `ov`
 * and stores them for the window. The window is asked to repaint only when something it draws has
 * changed.
 */
#include "engine/overlay_step.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/json_lookup.h"
#include "engine/game_display.h"
#include "engine/game_targets.h"
#include "overlay/overlay_items.h"
#include "overlay/overlay_settings.h"
#include "overlay/overlay_state.h"

namespace vq::engine {
namespace {

constexpr double kWatchedAfterFetchSecs = 6.0;
constexpr double kEnginesWatchedAfterFetchSecs = 10.0;
constexpr std::array<std::string_view, 3> kGpuEngineItems{"gpu3d", "gpuenc", "gpudec"};

// The refresh rate of the game's monitor, else of the primary display at start-up.
std::optional<double> monitor_max_hz(const EngineState& state) {
  if (state.display.game_display) {
    const auto hz = base::json_double(
        base::json_member(base::json_member(*state.display.game_display, "monitor"), "max_hz"));
    if (hz) return hz;
  }
  return state.start.start_max_hz;
}

// Entries that are not numbers are dropped, so the trace can be shorter than `ft_spark`; a missing
// array gives an empty trace.
std::vector<double> frame_time_trace(const base::Json& snapshot) {
  std::vector<double> trace;
  const base::Json* spark =
      base::json_array(base::json_member(base::json_member(snapshot, "fps"), "ft_spark"));
  if (!spark) return trace;
  for (const base::Json& value : *spark) {
    if (const auto number = base::json_double(&value)) trace.push_back(*number);
  }
  return trace;
}

// Compares before moving, so an equal value leaves the kept one untouched and the result tells
// whether a repaint is due.
template <typename Value>
bool replace_if_changed(Value& kept, Value now) {
  if (kept == now) return false;
  kept = std::move(now);
  return true;
}

// Keeps the key order of the snapshot: `ov` comes right after `overlay`, or last without it.
void put_rows_after_overlay(base::Json& snapshot, base::Json rows) {
  // An `ov` that already exists is overwritten where it stands, and without `overlay` there is
  // nothing to follow, so plain assignment is enough in both cases.
  if (!snapshot.contains("overlay") || snapshot.contains("ov")) {
    snapshot["ov"] = std::move(rows);
    return;
  }
  base::Json ordered = base::Json::object();
  for (auto& [key, value] : snapshot.items()) {
    // The values are moved out, which leaves the old snapshot hollow until the ordered one
    // replaces it below. Keys are unique, so `rows` is moved from just once.
    ordered[key] = std::move(value);
    if (key == "overlay") ordered["ov"] = std::move(rows);
  }
  snapshot = std::move(ordered);
}

}  // namespace

void overlay_watch_step(Tick& tick) {
  const overlay::SharedOverlayState shown = overlay::overlay_state();
  // Visible is wider than on: a picture fetched in the last 6 s counts even with the overlay
  // switched off, while `overlay_on` below follows the switch alone.
  tick.overlay_visible =
      shown && (overlay::overlay_on(*shown) || overlay::overlay_polled_within(kWatchedAfterFetchSecs));
  tick.overlay_on = shown && shown->enabled.load();
}

// Items that are not text are skipped, and a list that is no array gives no items.
std::vector<std::string> overlay_plan_items() {
  std::vector<std::string> items;
  const base::Json list = overlay::overlay_items();
  if (!list.is_array()) return items;
  for (const base::Json& item : list) {
    if (const auto id = base::json_text(&item)) items.emplace_back(*id);
  }
  return items;
}

bool overlay_shows_gpu_engines() {
  const overlay::SharedOverlayState shown = overlay::overlay_state();
  if (!shown) return false;
  // The flags first: the items are read only while the overlay is on or watched.
  if (!overlay::overlay_on(*shown) && !overlay::overlay_polled_within(kEnginesWatchedAfterFetchSecs))
    return false;
  const base::Json items = overlay::overlay_items();
  if (!items.is_array()) return false;
  return std::any_of(items.begin(), items.end(), [](const base::Json& item) {
    const auto id = base::json_text(&item);
    return id && std::find(kGpuEngineItems.begin(), kGpuEngineItems.end(), *id) != kGpuEngineItems.end();
  });
}

void overlay_feed_step(EngineState& state, const Tick& tick, base::Json& snapshot) {
  const overlay::SharedOverlayState shown = overlay::overlay_state();
  // Readers of the snapshot still find `ov`, as an empty array, before the overlay exists.
  if (!shown) {
    put_rows_after_overlay(snapshot, base::Json::array());
    return;
  }
  shown->measured_pid.store(measured_pid(state.targets));
  // The exchange stores the new pause and returns the old one, which the change check below needs.
  const bool was_paused = shown->paused.exchange(tick.spike.hide_overlay);
  // Set before the rows are built and placed: the model reads this snapshot, and `ov` needs the
  // `overlay` key to stand behind.
  snapshot["overlay"] = overlay::overlay_status(*shown);
  const base::Json config = overlay::overlay_config(*shown);
  std::vector<overlay::OverlayRow> rows =
      overlay::overlay_model(snapshot, config.value("items", base::Json::array()), monitor_max_hz(state));
  // The JSON is made from `rows` while they are intact; they are moved into the shared state
  // further down.
  put_rows_after_overlay(snapshot, overlay::rows_json(rows));
  // The window is woken only for a picture that changed: with no game the rows stand still for minutes.
  bool changed = was_paused != tick.spike.hide_overlay;
  // `|=` evaluates its right side even when `changed` is already true, so the trace, the rows and
  // the language are all brought up to date. Each lock ends with its own statement, before the
  // repaint hook runs.
  changed |= replace_if_changed(*shown->spark.lock(), frame_time_trace(snapshot));
  changed |= replace_if_changed(*shown->rows.lock(), std::move(rows));
  // The hook may be unset, which counts as not English. A language switch alone forces a repaint,
  // even if the rows are equal.
  const bool english = shown->hooks.english && shown->hooks.english();
  changed |= std::exchange(state.memory.overlay_english, english) != english;
  if (changed && shown->hooks.repaint) shown->hooks.repaint();
}

}  // namespace vq::engine
