// The stutters of a capture: how many and how bad, where they came from, what the sensors showed at
// those moments, whether they kept a rhythm or bunched up at the start; and the loading pauses.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "verdict/verdict_inputs.h"

namespace vq::verdict {

// Where each spike's time went: the graphics card, the processor and game, or neither (a wait).
struct SpikeOrigins {
  std::size_t gpu = 0;
  std::size_t cpu = 0;
  std::size_t wait = 0;
};

// Spikes whose nearest following sensor sample shows the machine at a limit.
struct SpikeSensorHits {
  std::size_t vram_full = 0;
  std::size_t ram_full = 0;
  std::size_t cpu_busy = 0;
  std::size_t gpu_clock_drop = 0;
  std::size_t cpu_hot = 0;
};

SpikeOrigins spike_origins(const VerdictBasis& basis, const CaptureSeries& series);
SpikeSensorHits spike_sensor_hits(const VerdictBasis& basis, const CaptureSeries& series,
                                  std::optional<double> vram_total_gb);

// The period of spikes that come at a fixed rhythm (a gap may skip beats), else nothing.
std::optional<double> spike_period(const std::vector<double>& spike_times);

// The main stutter finding, its rhythm, its warm-up and its dominant origin; or the remark that
// there were none.
void stutter_rules(VerdictLists& lists, const VerdictInputs& inputs, const VerdictBasis& basis);

// Frames long enough to be loading screens rather than stutters.
void loading_pause_rule(VerdictLists& lists, std::size_t loading_pauses);

}  // namespace vq::verdict
