// Following the game server tick by tick: a match opens after 45 s on one server, takes one sample
// per tick, and closes when the server changes, the game stops or the server is gone for over 10 s.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "matches/match_store.h"

namespace vq::matches {

inline constexpr double kSecondsBeforeMatch = 45.0;
inline constexpr double kServerAbsenceSecs = 10.0;

// One tick of the engine. `snapshot` is the tick's live snapshot (or an empty object), the counts
// are the frame capture's running stutter and hitch totals.
void match_tick(MatchStore& store, const base::Json& snapshot, bool game_running, std::uint64_t stutters,
                std::optional<double> frame_gen_share, std::uint64_t hitches);

// The engine's tick while match analysis is off and no match is open: the server it followed is
// forgotten, so the view stops counting towards a match and switching analysis on again starts the
// 45 s afresh instead of opening a match from the old first sighting.
void match_tracking_off(MatchStore& store);

// {id, name, tag, exe} of the served game that runs now; nothing when none runs.
std::optional<base::Json> match_game_entry(MatchStore& store);

// The settings-file analysis of the game `gid` ("bo7" or "mw4") a match takes its configuration
// from; an empty object when nothing is known. Called with the main lock held.
base::Json match_config_context(MatchStore& store, const base::Json& gid);

// The text the configuration signatures are taken over: the [key, value] pairs in key byte order.
std::string config_signature_text(const base::Json& object);

// Whether a setting is left out of the full-configuration signature (time stamps, window places…).
bool is_ignored_config_key(std::string_view key);

// Opens a match on the current server; called by the tick with the main lock held.
void open_match(MatchStore& store, MainState& state, const base::Json& server, double now,
                std::uint64_t stutters, std::uint64_t hitches);

}  // namespace vq::matches
