/*
 * Answers two questions from plain text: whether a processor name contains one of four model
 * numbers, and which entry of a display list a monitor setting points to. The setting is read in
 * three ways in turn, as a device name, a bare index and a label, and the first reading that
 * matches wins. When none does, the primary display is taken. The result is an index into the list
 * passed in, so it holds only for that list.
 */
#include "checks/check_facts.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "base/json_lookup.h"
#include "base/pattern.h"
#include "base/unicode.h"

namespace vq::checks {

namespace {

constexpr std::array kDualCcdX3d{std::string_view("7900X3D"), std::string_view("7950X3D"),
                                 std::string_view("9900X3D"), std::string_view("9950X3D")};

constexpr std::string_view kOnlyDisplay = "es el único monitor";
constexpr std::string_view kPrimaryFallback =
    "no se encontró en el archivo de VQ: se toma el monitor principal";

const base::Pattern& display_number_pattern() {
  static const base::Pattern pattern("(?i)display(\\d+)");
  return pattern;
}

std::string display_text(const base::Json& display, std::string_view key) {
  return std::string(base::json_text(base::json_member(display, key)).value_or(""));
}

// The digits after "display" in the setting are compared as part of a whole ending: DISPLAY1
// matches a name ending in DISPLAY1 but not one ending in DISPLAY11.
std::optional<std::size_t> by_device_name(const base::Json& displays, std::string_view setting) {
  const auto match = display_number_pattern().search(setting);
  if (!match || !(*match)[1]) return std::nullopt;
  const std::string ending = "DISPLAY" + *(*match)[1];
  for (std::size_t i = 0; i < displays.size(); ++i) {
    if (base::to_upper_utf8(display_text(displays[i], "name")).ends_with(ending)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> by_number(std::size_t count, std::string_view setting) {
  // An empty setting passes this test and is then turned down by from_chars, which finds no
  // digits.
  if (!std::all_of(setting.begin(), setting.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::size_t number = 0;
  const auto [ptr, error] = std::from_chars(setting.data(), setting.data() + setting.size(), number);
  // The number counts from 0: with two displays "1" is the second one and "2" is refused. A number
  // too large for size_t ends here as well.
  if (error != std::errc() || ptr != setting.data() + setting.size() || number >= count) return std::nullopt;
  return number;
}

std::optional<std::size_t> by_label(const base::Json& displays, std::string_view setting) {
  const std::string wanted = base::to_lower_utf8(setting);
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const std::string label = base::to_lower_utf8(display_text(displays[i], "label"));
    // An empty label would be found inside every setting, so it must not take part.
    if (!label.empty() &&
        (label.find(wanted) != std::string::npos || wanted.find(label) != std::string::npos)) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace

bool is_dual_ccd_x3d(std::string_view cpu_name) {
  const std::string upper = base::to_upper_utf8(cpu_name);
  return std::any_of(kDualCcdX3d.begin(), kDualCcdX3d.end(),
                     [&](std::string_view model) { return upper.find(model) != std::string::npos; });
}

std::optional<DisplayChoice> game_display_choice(const base::Json& displays,
                                                 const std::optional<std::string>& setting) {
  if (!displays.is_array() || displays.empty()) return std::nullopt;
  // Stays at the first display when none is marked as primary.
  std::size_t primary = 0;
  for (std::size_t i = 0; i < displays.size(); ++i) {
    if (base::json_bool(base::json_member(displays[i], "primary")) == true) {
      primary = i;
      break;
    }
  }
  if (displays.size() == 1) return DisplayChoice{primary, std::string(kOnlyDisplay)};
  if (setting && !setting->empty()) {
    if (const auto index = by_device_name(displays, *setting)) {
      return DisplayChoice{*index, fmt::format("según el archivo de VQ: {}", *setting)};
    }
    if (const auto index = by_number(displays.size(), *setting)) {
      return DisplayChoice{*index, fmt::format("según el archivo de VQ: monitor {}", *index)};
    }
    // Tried last because a partial match in either direction is the loosest of the three readings.
    if (const auto index = by_label(displays, *setting)) {
      return DisplayChoice{*index, fmt::format("según el archivo de VQ: {}", *setting)};
    }
  }
  return DisplayChoice{primary, std::string(kPrimaryFallback)};
}

}  // namespace vq::checks
