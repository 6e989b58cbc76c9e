/*
 * Formats the numbers and phrases of the verdict and finds settings rows by their shown name. The
 * on and off tests both go through setting_text, so a row is judged by the same text that is
 * displayed.
 */
#include "verdict/verdict_text.h"

#include <fmt/format.h>

#include "base/json_lookup.h"
#include "base/py_json.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "common/cfg_values.h"

namespace vq::verdict {
namespace {

constexpr std::string_view kSettingDetailSeparator = " \u00b7 ";

}  // namespace

std::string fixed(double x, int decimals) { return fmt::format("{:.{}f}", x, decimals); }

std::string fixed_or_dash(std::optional<double> x, int decimals) {
  return x ? fixed(*x, decimals) : std::string(kMissingNumber);
}

std::string opt_int_text(std::optional<double> x) { return fixed_or_dash(x, 0); }

std::string lowercase_first(std::string_view text) {
  const std::u32string chars = base::decode_utf8(text);
  if (chars.empty()) return std::string(text);
  if (chars.size() > 1 && base::is_uppercase(chars[1])) return std::string(text);
  std::u32string out = base::to_lower(chars[0]);
  // Lower-casing one character can give several, so the result starts as a string and the rest of
  // the text is appended from index 1.
  out.append(chars, 1);
  return base::encode_utf8(out);
}

const base::Json* find_game_setting(const base::Json& game_settings, std::string_view name) {
  if (!game_settings.is_object()) return nullptr;
  for (const auto& [key, value] : game_settings.items()) {
    // Skipping a null row lets a later row with the same shown name answer.
    if (value.is_null()) continue;
    // Without a separator find gives npos and substr keeps the whole key.
    const std::string_view shown = std::string_view(key).substr(0, key.find(kSettingDetailSeparator));
    if (shown == name) return &value;
  }
  return nullptr;
}

std::string setting_text(const base::Json& row) { return base::py_str(row); }

bool setting_on(const base::Json* row) { return row && common::cfg_value_is_on(setting_text(*row)); }

bool setting_off(const base::Json* row) { return row && common::cfg_value_is_off(setting_text(*row)); }

}  // namespace vq::verdict
