// The load of one GPU adapter from the engine and adapter-memory counters: the busiest engine type,
// the 3D, video-encode and video-decode engines, and the dedicated video memory in use.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"
#include "sys/pdh_query.h"

namespace vq::sys {

// Held by the monitoring engine for the run.
struct GpuAdapterSampler {
  PdhQuery query;                            // opened from kGpuAdapterCounters
  std::optional<std::string> preferred_key;  // the game's adapter, when known
};

// {util, vram_used, eng: {3d, encode, decode}}: percentages capped at 100 with one decimal,
// vram_used in bytes or null. Nothing when no adapter appears in either counter.
std::optional<base::Json> gpu_sample_adapters(GpuAdapterSampler& sampler);

// The same from one read of the query ("eng" and "ded").
std::optional<base::Json> adapter_load(const CounterArrays& arrays,
                                       const std::optional<std::string>& preferred_key);

}  // namespace vq::sys
