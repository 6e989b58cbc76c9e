/*
 * Finds frame-rate limits among the parsed entries of a game's settings file, matching lower-cased
 * keys against shared patterns. One function gives the single cap in force, the other lists the
 * limits with their source. Switching `capfps` off silences the explicit limits in both, but not
 * the V-Sync hints, which are worked out from the refresh rate.
 */
#include "gamesettings/fps_limits.h"

#include <cctype>
#include <cmath>
#include <string>

#include "base/unicode.h"
#include "common/cfg_values.h"
#include "gamesettings/config_rules.h"

namespace vq::gamesettings {
namespace {

using base::Json;

std::string key_of(const Json& entry) {
  const auto key = entry.find("key");
  return key != entry.end() && key->is_string() ? base::to_lower_utf8(key->get_ref<const std::string&>())
                                                : "";
}

std::optional<double> number_of(const Json& entry) {
  const auto value = entry.find("value");
  if (value == entry.end() || !value->is_string()) return std::nullopt;
  return common::extract_cfg_number(value->get_ref<const std::string&>());
}

// A missing `capfps`, or one that is not a string, counts as not switched off, so the limits stay
// in force.
bool cap_switched_off(const Json& cfg) {
  if (!cfg.is_object()) return false;
  const auto cap = cfg.find("capfps");
  return cap != cfg.end() && cap->is_string() && common::cfg_value_is_off(cap->get_ref<const std::string&>());
}

// JSON has no infinity, so a limit that is not finite, such as one from an overlong V-Sync
// percentage, is stored as null.
Json hint(double fps, std::string_view source) {
  Json made = Json::object();
  made["fps"] = std::isfinite(fps) ? Json(fps) : Json(nullptr);
  made["src"] = source;
  return made;
}

// Where a limit of the first pass comes from, by the patterns in their order.
std::optional<std::string_view> limit_source(const std::string& key) {
  // The order matters for a key that fits more than one pattern: the first match names the source.
  if (in_game_fps_key_pattern().found_in(key)) return "el límite de FPS en partida del juego";
  if (menu_fps_key_pattern().found_in(key)) return "el límite de FPS del menú del juego";
  if (background_fps_key_pattern().found_in(key))
    return "el límite de FPS del juego cuando no está en primer plano";
  return std::nullopt;
}

// The percentage a V-Sync value starts with ("50%"), or nothing.
std::optional<double> leading_percent(const Json& entry) {
  const auto value = entry.find("value");
  const std::string text = base::ascii_lower(
      base::trim_white_space(common::cfg_value_text(value != entry.end() ? &*value : nullptr)));
  // For "50%" the run is 2 digits long and the next character is the sign, which gives 50. "50"
  // ends without a sign and "50.5%" stops at the point, so both give nothing.
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  if (digits == 0 || digits >= text.size() || text[digits] != '%') return std::nullopt;
  // The file's own digits, however many: a run beyond the double range reads as infinity.
  return common::parse_cfg_number(std::string_view(text).substr(0, digits));
}

}  // namespace

bool is_fps_cap_key(std::string_view key) { return fps_limit_key_pattern().found_in(key); }

std::optional<double> fps_cap(const std::vector<Json>& entries, const Json& cfg) {
  if (cap_switched_off(cfg)) return std::nullopt;
  for (const Json& entry : entries) {
    const std::optional<double> n = number_of(entry);
    // A limit of 0 is passed over and does not end the search: with 0 first and 144 after it, the
    // cap is 144.
    if (n && *n > 0 && is_fps_cap_key(key_of(entry))) return n;
  }
  return std::nullopt;
}

Json fps_cap_hints(const std::vector<Json>& entries, const Json& cfg, const Json& max_hz) {
  Json hints = Json::array();
  if (!cap_switched_off(cfg)) {
    for (const Json& entry : entries) {
      const std::optional<double> n = number_of(entry);
      if (!n || *n <= 0) continue;
      if (const std::optional<std::string_view> source = limit_source(key_of(entry)))
        hints.push_back(hint(*n, *source));
    }
  }
  // Without a refresh rate a V-Sync percentage has nothing to be a share of, so the explicit
  // limits are returned alone.
  if (!common::cfg_value_truthy(&max_hz)) return hints;
  const double hz = max_hz.is_number() ? max_hz.get<double>() : 0.0;
  for (const Json& entry : entries) {
    const std::string key = key_of(entry);
    if (key != "vsync" && key != "vsyncinmenu") continue;
    if (const std::optional<double> pct = leading_percent(entry)) {
      // At 144 Hz a value of "50%" gives a limit of 72.
      hints.push_back(hint(hz * *pct / 100,
                           key == "vsyncinmenu" ? "el V-Sync del menú del juego" : "el V-Sync del juego"));
    }
  }
  return hints;
}

}  // namespace vq::gamesettings
