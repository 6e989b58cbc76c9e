/*
 * Turns one engine tick into one stored sample of the open match. The frames gathered since the
 * previous tick are moved out of the shared frame slot, a fixed set of readings is picked from the
 * snapshot, and the running stutter and hitch totals become per-tick increases. The frame lock is
 * held for the hand-over alone, so the snapshot lookups do not keep the frame sink waiting.
 */
#include "matches/match_sample.h"

#include "base/json_lookup.h"
#include "base/json_tree.h"

namespace vq::matches {
namespace {

base::Json at(const base::Json& snapshot, std::initializer_list<std::string_view> path) {
  const base::Json* value = &snapshot;
  for (const std::string_view key : path) {
    value = base::json_member(value, key);
    if (!value) return nullptr;
  }
  return *value;
}

base::Json saturated_cores(const base::Json& per_core) {
  if (!per_core.is_array() || per_core.empty()) return nullptr;
  std::uint64_t count = 0;
  for (const base::Json& core : per_core) {
    if (core.is_number() && core.get<double>() >= kSaturatedCorePercent) ++count;
  }
  return count;
}

// A total below its base gives 0 instead of wrapping the unsigned subtraction: 12 after 10 gives
// 2, 3 after 10 gives 0.
std::uint64_t increase(std::uint64_t now, std::uint64_t base) { return now > base ? now - base : 0; }

}  // namespace

base::Json sample_values_of(const base::Json& snapshot) {
  base::Json values = base::Json::object();
  values["cpu"] = at(snapshot, {"cpu", "util"});
  values["gpu"] = at(snapshot, {"gpu", "util"});
  values["sat"] = saturated_cores(at(snapshot, {"cpu", "per_core"}));
  values["cpu_t"] = at(snapshot, {"cpu", "temp"});
  values["gpu_t"] = at(snapshot, {"gpu", "temp"});
  values["ping"] = at(snapshot, {"server", "server", "ping", "last"});
  values["jit"] = at(snapshot, {"server", "server", "ping", "jitter"});
  values["loss"] = at(snapshot, {"server", "server", "ping", "loss"});
  values["e2e"] = at(snapshot, {"fps", "input_lag", "value"});
  values["who"] = at(snapshot, {"fps", "bottleneck", "who"});
  values["dl"] = at(snapshot, {"server", "dl", "last_b"});
  return values;
}

void take_sample(MatchStore& store, OpenMatch& match, const base::Json& snapshot, std::uint64_t stutters,
                 std::uint64_t hitches) {
  MatchSample sample;
  {
    const auto slot = store.frames.lock();
    if (slot->has_value()) {
      FrameSlot& frames = **slot;
      sample.frames = frames.tick.frames;
      sample.longest_frame_ms = frames.tick_longest_ms;
      sample.tick_histogram = std::move(frames.tick);
      // Moving leaves the bucket map in an unspecified state and the plain counters unchanged, so
      // the slot needs a new histogram before the next frame is added.
      frames.tick = FrameHistogram{};
      frames.tick_longest_ms = 0;
    } else {
      sample.tick_histogram = FrameHistogram{};
    }
  }
  sample.values = sample_values_of(snapshot);
  const base::Json per_core = at(snapshot, {"cpu", "per_core"});
  if (per_core.is_array() && !per_core.empty() && !base::json_truthy(match.threads))
    match.threads = per_core.size();
  sample.stutters = increase(stutters, match.stutter_base);
  sample.hitches = increase(hitches, match.hitch_base);
  match.stutter_base = stutters;
  match.hitch_base = hitches;
  sample.active = base::json_truthy(at(snapshot, {"fps", "active"}));

  const std::size_t n = match.samples.size();
  // Keeps the histograms of the first 60 and the latest 60 samples. With 120 stored, index 60
  // loses its own before the new sample lands at index 120, which leaves 0 to 59 and 61 to 120.
  if (n >= 2 * kKeptTickHistograms) match.samples[n - kKeptTickHistograms].tick_histogram.reset();
  match.samples.push_back(std::move(sample));
}

}  // namespace vq::matches
