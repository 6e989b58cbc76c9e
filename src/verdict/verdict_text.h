// The small text helpers of a capture's verdict and its reading of the game's settings rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::verdict {

// The placeholder of a number that is missing.
inline constexpr std::string_view kMissingNumber = "\u2013";

// `x` with `decimals` digits after the point.
std::string fixed(double x, int decimals);
// The same, or the missing-number dash.
std::string fixed_or_dash(std::optional<double> x, int decimals);
// Whole-number text, or the missing-number dash.
std::string opt_int_text(std::optional<double> x);

// The first character lower-cased by the full mapping ("Ǆ" may become "ǆ", "İ" two characters). A
// text whose second character is a capital is an acronym ("FPS", "CPU") and stays as it is.
std::string lowercase_first(std::string_view text);

// The value of the settings row shown as `name`; a key "name · detail" counts as `name`. Rows holding
// null are passed over.
const base::Json* find_game_setting(const base::Json& game_settings, std::string_view name);

// The row's value as text, and whether that text means on or off.
std::string setting_text(const base::Json& row);
bool setting_on(const base::Json* row);
bool setting_off(const base::Json* row);

}  // namespace vq::verdict
