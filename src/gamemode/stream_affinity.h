// Streaming apps on the efficiency cores while the game runs, so they keep streaming without taking
// the game's cores; on a machine without efficiency cores they are left where they are. Each change
// is written to stream_afinidad.json before it is made and put back after the game, at exit, or at
// the next start after a crash.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/guarded.h"
#include "base/json.h"

namespace vq::gamemode {

inline constexpr char kStreamAffinityFile[] = "stream_afinidad.json";

struct AffinityChange {
  std::uint32_t pid = 0;
  std::string name;
  std::int64_t create = 0;
  std::uint64_t orig = 0;             // the affinity mask to put back
  std::optional<std::uint32_t> prio;  // the priority class to put back, when it was changed too
};

base::Json affinity_changes_json(std::span<const AffinityChange> changes);

struct StreamAffinityState {
  std::optional<std::chrono::steady_clock::time_point> last_run;
  std::vector<AffinityChange> changed;
};

base::Guarded<StreamAffinityState>& stream_affinity_state();

// For each change with a mask whose process still runs under the same pid, name and creation time:
// its affinity (and priority, when recorded) back. How many were put back.
std::size_t restore_affinities(std::span<const AffinityChange> changes);

// Moves the streaming apps that are not moved yet.
void stream_affinity_apply();
// Puts every moved app back, logs the count and removes the file; nothing when nothing was moved.
void stream_affinity_restore();

// The engine's upkeep each tick: while the game runs new streaming apps are caught every 5 s;
// once it is gone what was moved goes back.
void stream_affinity_upkeep(bool game_running);
// The game's start: the first pass at once.
void stream_affinity_game_started();

}  // namespace vq::gamemode
