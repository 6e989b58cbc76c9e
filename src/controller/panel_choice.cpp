/*
 * Works out the panel estimate for a monitor and remembers the user's panel type by monitor name.
 * display_panel answers from a single cached entry when its key and age fit; otherwise it finds
 * the monitor, its stored type and its refresh rate, and caches the new estimate. set_panel_type
 * writes the type to the preferences, drops the cached entry and computes a fresh estimate for its
 * reply. The preferences and the cache have separate locks, held only around the access they
 * guard.
 */
#include "controller/panel_choice.h"

#include <fmt/format.h>

#include <utility>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "controller/monitor_panel.h"
#include "core/state_files.h"
#include "hardware/panel_estimate.h"

namespace vq::controller {
namespace {

constexpr double kCacheSecs = 30;
constexpr double kDefaultRate = 60;
constexpr std::string_view kSavedProfileFile = "equipo_guardado.json";
constexpr std::string_view kPanelTypesKey = "panel_types";
constexpr std::string_view kNotSaved = "No se pudieron guardar los ajustes.";

bool profile_has_monitors(common::LiveView& view) {
  const auto profile = view.machine_profile.lock();
  const base::Json* monitors = base::json_member(*profile, "monitors");
  return monitors != nullptr && monitors->is_array() && !monitors->empty();
}

std::optional<base::Json> cached_estimate(ControllerTestState& state, const std::string& key, double now) {
  const auto cache = state.panel_cache.lock();
  // The state holds one entry, so a request with another key replaces it. The limit is exclusive:
  // an entry stored at 100 s is still used at 129 s but not at 130 s.
  if (*cache && (*cache)->key == key && now - (*cache)->time < kCacheSecs) return (*cache)->estimate;
  return std::nullopt;
}

base::Json known_monitors(ControllerTestState& state) {
  // A later source is tried only when the one before it gave an empty list, so the saved file is
  // not read while the live profile has monitors.
  base::Json monitors = read_monitor_list(state.preferences->machine_profile.snapshot());
  if (!monitors.empty()) return monitors;
  const std::optional<base::Json> saved =
      core::read_json_file(state.results_path.parent_path() / std::string(kSavedProfileFile));
  monitors = read_monitor_list(saved.value_or(base::Json()));
  if (!monitors.empty()) return monitors;
  return display_monitor_list(state.operations.list_displays ? state.operations.list_displays()
                                                             : base::Json());
}

std::optional<std::string> chosen_type(common::LiveView& view, const std::optional<std::string>& name) {
  const auto preferences = view.preferences.lock();
  const base::Json* types = base::json_object(base::json_member(*preferences, kPanelTypesKey));
  const std::optional<std::string_view> type = base::json_text(base::json_member(types, name.value_or("")));
  if (!type) return std::nullopt;
  return std::string(*type);
}

std::string text_of(const base::Json& body, std::string_view key) {
  const base::Json* value = base::json_member(body, key);
  return value != nullptr && base::json_truthy(*value) ? base::py_str_pad(*value) : std::string();
}

// Stores or clears the monitor's choice and saves the preferences: the choice now in force (none: the
// estimate) and whether it reached the disk.
std::pair<std::optional<std::string>, bool> store_panel_type(common::LiveView& view, const std::string& name,
                                                             const std::string& type) {
  std::optional<std::string> choice;
  {
    const auto preferences = view.preferences.lock();
    if (!preferences->is_object()) *preferences = base::Json::object();
    const base::Json* stored = base::json_object(base::json_member(*preferences, kPanelTypesKey));
    base::Json types = stored != nullptr ? *stored : base::Json::object();
    // A type that is_panel_type does not accept removes the monitor's entry; this is how a choice
    // is cleared and the plain estimate returns.
    if (hardware::is_panel_type(type)) {
      types[name] = type;
    } else {
      types.erase(name);
    }
    if (const std::optional<std::string_view> kept = base::json_text(base::json_member(types, name)))
      choice = std::string(*kept);
    (*preferences)[std::string(kPanelTypesKey)] = std::move(types);
  }
  // The block above has released the preferences lock before save_settings gets the same view. Its
  // result tests true on failure, hence the negation.
  const bool saved = !common::save_settings(view);
  return {choice, saved};
}

base::Json type_label(const base::Json& estimate) {
  const base::Json* label = base::json_member(estimate, "type_label");
  return label != nullptr ? *label : base::Json();
}

}  // namespace

base::Json display_panel(ControllerTestState& state, std::optional<double> rate,
                         const std::optional<std::string>& device) {
  // Whether the profile has monitors goes into the key, so an estimate made from the fallback
  // sources is not reused once the profile lists some.
  const std::string key = panel_cache_key(device, rate, profile_has_monitors(*state.preferences));
  // Without a clock the time stays 0, so an entry does not age and lasts until it is replaced or
  // dropped.
  const double now = state.operations.now ? state.operations.now() : 0;
  if (std::optional<base::Json> hit = cached_estimate(state, key, now)) return *hit;

  const base::Json monitor = choose_monitor(known_monitors(state), device);
  std::optional<std::string> name;
  if (const std::optional<std::string_view> text = base::json_text(base::json_member(monitor, "name")))
    name = std::string(*text);
  const std::optional<std::string> choice = chosen_type(*state.preferences, name);
  const base::Json* monitor_hz = base::json_member(monitor, "hz");
  // The monitor's own rate wins, then the caller's, then 60 Hz, and a zero counts as missing: a
  // monitor with hz 0 and a `rate` of 144 gives 144.
  double hz = kDefaultRate;
  if (monitor_hz != nullptr && monitor_hz->is_number() && monitor_hz->get<double>() != 0) {
    hz = monitor_hz->get<double>();
  } else if (rate && *rate != 0) {
    hz = *rate;
  }
  base::Json estimate = monitor_panel_info(state.operations.estimate_panel, name, hz, choice);
  *state.panel_cache.lock() = PanelCacheEntry{key, estimate, now};
  return estimate;
}

void forget_panel_estimate(ControllerTestState& state) { state.panel_cache.lock()->reset(); }

base::Json set_panel_type(const base::Json& body, ControllerTestState& state) {
  const std::string name = text_of(body, "name");
  const std::string type = text_of(body, "type");
  const auto [choice, saved] = store_panel_type(*state.preferences, name, type);
  // The panel type is not part of the cache key, so without this display_panel could return the
  // old type's estimate for up to 30 s. It follows the store so that the next estimate reads the
  // new type.
  forget_panel_estimate(state);

  const base::Json* body_hz = base::json_member(body, "hz");
  const double hz = body_hz != nullptr && body_hz->is_number() && body_hz->get<double>() != 0
                        ? body_hz->get<double>()
                        : kDefaultRate;
  // Uses the type store_panel_type reports, so the reply shows the choice held in memory even when
  // saving failed. This estimate is not cached.
  base::Json estimate = monitor_panel_info(state.operations.estimate_panel, name, hz, choice);
  const base::Json* ms = base::json_member(estimate, "ms");
  const std::string message = fmt::format(
      "{}: {} · ~{:.1f} ms del monitor.", name.empty() ? std::string("Monitor") : name,
      base::py_str_pad(type_label(estimate)), ms != nullptr && ms->is_number() ? ms->get<double>() : 0.0);
  base::Json reply = base::Json::object();
  reply["ok"] = saved;
  reply["panel"] = std::move(estimate);
  reply["msg"] = saved ? message : std::string(kNotSaved);
  return reply;
}

}  // namespace vq::controller
