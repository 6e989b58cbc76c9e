// What the optimisation would change in the game's settings file: from one analysis, each setting
// to change with its value now and the value it should get. Pure: nothing is read or written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace vq::gamesettings {

// The items {uid, label, from, to, ...}: failed rule checks with a target, the frame-rate limit,
// then the render thread count. `context` holds `worker_rec`, `worker_always` and `vram_peak_pct`;
// `dlss_mode_advice` is the DLSS mode the last measurement recommends, when there is one.
base::Json build_game_config_plan(const base::Json& analysis, const base::Json& context,
                                  const std::optional<std::string>& dlss_mode_advice = std::nullopt);

// The value a setting should get under a rule; nothing when the rule has no target or the entry
// offers no suitable value.
std::optional<std::string> plan_target_value(
    std::string_view rule, const base::Json& entry, const base::Json& context,
    const std::optional<std::string>& dlss_mode_advice = std::nullopt);

// The on or off word of the current value's family (1/0, on/off, yes/no, true/false,
// enabled/disabled) in the value's letter case; nothing for any other value.
std::optional<std::string> switch_word_like(std::string_view current, bool on);

// The allowed values a "one of" comment lists, without the brackets that may enclose the list.
std::vector<std::string> entry_options(const base::Json& entry);
// The range a comment states, when both bounds are numbers.
std::optional<std::pair<double, double>> entry_range(const base::Json& entry);

}  // namespace vq::gamesettings
