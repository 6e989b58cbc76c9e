/*
 * Brings monitors from a stored profile and from the live displays into one entry shape, so that
 * choose_monitor can pick from either list. The panel estimate itself comes from a function the
 * caller supplies; the code here only prepares its arguments and a cache key.
 */
#include "controller/monitor_panel.h"

#include <fmt/format.h>

#include <cmath>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/rounding.h"
#include "base/saturate.h"

namespace vq::controller {
namespace {

using base::member_or_null;

base::Json monitor_entry(const base::Json& name, const base::Json& device, const base::Json& hz,
                         const base::Json& primary) {
  base::Json entry = base::Json::object();
  entry["name"] = name;
  entry["device"] = device;
  entry["hz"] = hz;
  entry["primary"] = primary;
  return entry;
}

base::Json rate_json(double rate) {
  // Has to come before the whole-number test, because infinity equals its own truncation. After
  // it, 60.0 becomes the integer 60 and 59.94 stays a double.
  if (!std::isfinite(rate)) return base::Json();
  if (rate == std::trunc(rate)) return base::saturate_to_i64(rate);
  return rate;
}

}  // namespace

base::Json read_monitor_list(const base::Json& profile) {
  base::Json list = base::Json::array();
  for (const base::Json& monitor : base::json_get_array(profile, "monitors")) {
    const base::Json hz = member_or_null(monitor, "hz");
    list.push_back(monitor_entry(member_or_null(monitor, "name"), member_or_null(monitor, "device"),
                                 base::json_truthy(hz) ? hz : member_or_null(monitor, "max_hz"),
                                 member_or_null(monitor, "primary")));
  }
  return list;
}

base::Json display_monitor_list(const base::Json& displays) {
  base::Json list = base::Json::array();
  if (!displays.is_array()) return list;
  for (const base::Json& display : displays) {
    // The adapter goes into name and the display's name into device, the member that
    // choose_monitor compares.
    list.push_back(monitor_entry(member_or_null(display, "adapter"), member_or_null(display, "name"),
                                 member_or_null(display, "hz"), member_or_null(display, "primary")));
  }
  return list;
}

base::Json choose_monitor(const base::Json& monitors, const std::optional<std::string>& device) {
  // front() at the end needs a non-empty array, so this return must stay ahead of it.
  if (!monitors.is_array() || monitors.empty()) return base::Json::object();
  if (device && !device->empty()) {
    for (const base::Json& monitor : monitors) {
      const std::optional<std::string_view> text = base::json_text(base::json_member(monitor, "device"));
      if (text && *text == *device) return monitor;
    }
  }
  for (const base::Json& monitor : monitors) {
    const base::Json* primary = base::json_member(monitor, "primary");
    if (primary != nullptr && base::json_truthy(*primary)) return monitor;
  }
  return monitors.front();
}

std::string panel_cache_key(const std::optional<std::string>& device, std::optional<double> rate,
                            bool profile_has_monitors) {
  // Rates of 59.94 and 60 both round to 60 and share a key. A missing rate counts as 0 and a
  // missing device as empty text, so with no profile monitors the key is "|0|false".
  const std::int64_t whole = rate ? base::saturate_to_i64(base::round_half_away(*rate)) : 0;
  return fmt::format("{}|{}|{}", device.value_or(""), whole, profile_has_monitors ? "true" : "false");
}

base::Json monitor_panel_info(const PanelEstimator& estimate, const std::optional<std::string>& name,
                              double rate, const std::optional<std::string>& choice) {
  // With no estimator the result is an empty object, from which display_part reads 0 ms and an
  // empty text.
  if (!estimate) return base::Json::object();
  return estimate(name ? base::Json(*name) : base::Json(), rate_json(rate), choice);
}

}  // namespace vq::controller
