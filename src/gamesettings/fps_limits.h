// The frame-rate limits a game's settings file sets: in play, in the menus, out of the foreground,
// and V-Sync as a share of the refresh rate.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::gamesettings {

// Whether a lower-cased key is a frame-rate limit.
bool is_fps_cap_key(std::string_view key);

// The cap in force while playing: the first limit above 0 in file order, unless `capfps` is off.
std::optional<double> fps_cap(const std::vector<base::Json>& entries, const base::Json& cfg);

// Every limit found, each as {fps, src} with where it comes from.
base::Json fps_cap_hints(const std::vector<base::Json>& entries, const base::Json& cfg,
                         const base::Json& max_hz);

}  // namespace vq::gamesettings
