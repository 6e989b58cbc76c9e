/*
 * Builds the overlay configuration in layers: a base, then whatever a saved or submitted object
 * holds of the right kind. Saved preferences and page changes go through the same merge, so both
 * get identical filtering, and a key that is absent or of the wrong kind leaves the value below
 * it. The inputs are not modified; the results are new objects.
 */
#include "overlay/overlay_config.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/json_lookup.h"
#include "overlay/overlay_items.h"

namespace vq::overlay {
namespace {

struct NumberRange {
  std::string_view key;
  double low;
  double high;
  bool whole;  // kept as an integer
};

constexpr std::array kRanges{
    NumberRange{"x", 0.0, 1.0, false},
    NumberRange{"y", 0.0, 1.0, false},
    NumberRange{"scale", 50.0, 200.0, true},
    NumberRange{"opacity", 20.0, 100.0, true},
};

// Needs a finite value, which lay_over checks first, as lround has no meaningful result for NaN.
// Clamping precedes rounding: scale 250 becomes 200 and opacity 84.6 becomes 85, both integers,
// while x stays a fraction.
base::Json clamped(const NumberRange& range, double value) {
  const double within = std::clamp(value, range.low, range.high);
  if (range.whole) return static_cast<std::int64_t>(std::lround(within));
  return within;
}

// Keeps the given order and the first occurrence of each id: fps, bogus, ping, fps becomes fps,
// ping. A list without a known id yields an empty array, which still replaces the previous list.
base::Json known_items(const base::Json& list) {
  base::Json items = base::Json::array();
  for (const base::Json& entry : list) {
    const std::optional<std::string_view> id = base::json_text(&entry);
    if (!id || !find_item(*id)) continue;
    if (std::find(items.begin(), items.end(), base::Json(*id)) != items.end()) continue;
    items.push_back(std::string(*id));
  }
  return items;
}

// Lays the keys of `source` that belong to the configuration over `config`.
void lay_over(base::Json& config, const base::Json& source) {
  if (!source.is_object()) return;
  if (const std::optional<bool> on = base::json_bool(base::json_member(source, "enabled")))
    config["enabled"] = *on;
  if (const std::optional<bool> logo = base::json_bool(base::json_member(source, "logo")))
    config["logo"] = *logo;
  if (const std::optional<std::string_view> key = base::json_text(base::json_member(source, "hotkey")))
    config["hotkey"] = std::string(*key);
  if (const base::Json* items = base::json_array(base::json_member(source, "items")))
    config["items"] = known_items(*items);
  for (const NumberRange& range : kRanges) {
    const base::Json* value = base::json_member(source, range.key);
    // Skipped before the numeric read, so a flag cannot count as a position or a size.
    if (value && value->is_boolean()) continue;
    if (const std::optional<double> number = base::json_double(value); number && std::isfinite(*number))
      config[std::string(range.key)] = clamped(range, *number);
  }
}

}  // namespace

base::Json default_overlay_config() {
  return base::Json{{"enabled", false},
                    {"hotkey", std::string(kDefaultHotkey)},
                    {"items", base::Json::array({"fps", "low1", "ft", "ping"})},
                    {"x", 0.01},
                    {"y", 0.02},
                    {"scale", 100},
                    {"opacity", 85},
                    {"logo", true}};
}

base::Json effective_overlay_config(const base::Json* saved) {
  base::Json config = default_overlay_config();
  if (saved) lay_over(config, *saved);
  return config;
}

base::Json apply_overlay_change(const base::Json& config, const base::Json& body) {
  base::Json changed = config;
  lay_over(changed, body);
  return changed;
}

bool is_ctrl_shift_o(std::string_view hotkey) {
  std::string compact;
  // Whitespace and case are dropped, so "Ctrl + SHIFT + o" matches. The unsigned char casts are
  // required because the cctype functions are undefined for negative char values.
  for (const char c : hotkey) {
    if (!std::isspace(static_cast<unsigned char>(c)))
      compact += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return compact == "ctrl+shift+o";
}

}  // namespace vq::overlay
