// The judging of a parsed settings file: every setting against the rules table, the render thread
// count, the frame-rate limits and the upscaler, as the parts of the game settings analysis.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/pattern.h"

namespace vq::gamesettings {

inline constexpr std::string_view kConfigCheckCategory = "Configuración gráfica de VQ (archivo)";

// The file's lower-cased keys to their values, the first occurrence of a key winning.
base::Json config_key_values(const std::vector<base::Json>& entries);

// The next entry from `position` on that a rule takes: a uid not claimed yet and a lower-cased key
// the pattern finds. Nothing at the end.
std::optional<std::size_t> next_rule_match(const std::vector<base::Json>& entries, std::size_t position,
                                           const std::vector<std::string>& claimed,
                                           const base::Pattern& pattern);

// The analysis keys a parsed file gives: `entries`, `checks` (sorted by severity), `worker`,
// `snapshot`, `render`, `facts`, `fps_cap` and `fps_cap_hints`, set on `analysis` in place.
// `check_context` holds the PC's facts (`vendor`, `topo`, `max_hz`...); `dlss_mode_advice` the mode
// the last DLSS measurement recommends, when there is one.
void judge_config_entries(std::vector<base::Json> entries, const base::Json& check_context,
                          const std::optional<std::string>& dlss_mode_advice, base::Json& analysis);

}  // namespace vq::gamesettings
