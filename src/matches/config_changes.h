// What changed in the game's configuration between two matches, leaving out the settings of a game
// that change in most of its consecutive matches (its noisy keys).
#pragma once

#include <optional>
#include <string_view>

#include "base/json.h"
#include "matches/match_store.h"

namespace vq::matches {

inline constexpr std::size_t kLimitedChanges = 12;

// The match's full configuration without its game's noisy keys; nothing when it has none.
std::optional<base::Json> effective_config(MainState& state, const base::Json& match);

// The entries [key, before, after] that differ between the two matches; at most 12 when limited.
base::Json config_changes(MainState& state, const base::Json& before, const base::Json& after, bool limited);

// Keys by their lower-case form, then by their bytes.
bool config_key_order(std::string_view a, std::string_view b);

}  // namespace vq::matches
