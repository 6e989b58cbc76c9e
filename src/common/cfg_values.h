// The readers of game settings values. A settings file holds free texts written by the game (On,
// 2 Balanced, Quality_Performance, 0.850000, true); every rule, analysis and writer reads them through
// these functions, so that one value means the same thing everywhere. All of them are pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::common {

// Stripped, without surrounding '"', lower-cased, '_' as spaces, and without a leading count
// ("2 balanced") or a leading "quality " ("quality performance"): the word form that rules compare.
std::string normalize_cfg_value(std::string_view text);

// Whether the value switches a setting on (yes, true, enable, on…, enabled…, a number above 0).
bool cfg_value_is_on(std::string_view text);
// Whether the value switches a setting off (no, off…, none, false, disable, disabled…, a zero).
bool cfg_value_is_off(std::string_view text);

// The whole text as a number: an optional sign, digits with '_' between them, a decimal point, an
// exponent, or the words inf, infinity and nan. Nothing when the text is anything else.
std::optional<double> parse_cfg_number(std::string_view text);

// The first decimal number inside a text (144.5 Hz gives 144.5, x-3.5 gives -3.5).
std::optional<double> extract_cfg_number(std::string_view text);

// Six significant digits in the general form: 0.85, 123456, 1.23457e+06, 1e-05, nan, -inf.
std::string format_cfg_number(double value);

// The display text of a fact: None, True, False, integers as digits, floats as 5.0 or 0.85 or
// 1e+16, texts without quotes, arrays and objects as compact JSON.
std::string cfg_value_text(const base::Json* value);

// Whether a fact counts as set: nothing, null, false, zero, "", [] and {} do not.
bool cfg_value_truthy(const base::Json* value);

}  // namespace vq::common
