// One sample of the open match per tick on its server.
#pragma once

#include <cstdint>

#include "base/json.h"
#include "matches/match_store.h"

namespace vq::matches {

inline constexpr std::size_t kKeptTickHistograms = 60;
inline constexpr double kSaturatedCorePercent = 85.0;

// The sample's values (cpu, gpu, sat, cpu_t, gpu_t, ping, jit, loss, e2e, who, dl) from a snapshot.
base::Json sample_values_of(const base::Json& snapshot);

// Takes the tick's frames out of the frame slot and appends the sample; the middle samples of a
// long match drop their tick histograms.
void take_sample(MatchStore& store, OpenMatch& match, const base::Json& snapshot, std::uint64_t stutters,
                 std::uint64_t hitches);

}  // namespace vq::matches
