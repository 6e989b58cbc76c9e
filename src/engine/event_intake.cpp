// The frame capture's events of one tick, sorted: hitches with their details for the stutter causes,
// the rest for the recording and the live-event list.
#include "engine/snapshot_blocks.h"

namespace vq::engine {

TakenEvents sort_frame_events(PendingHitches& pending, std::vector<frames::HitchSample> samples,
                              std::vector<frames::FrameEvent> events) {
  TakenEvents taken;
  pending.samples.insert(pending.samples.end(), std::make_move_iterator(samples.begin()),
                         std::make_move_iterator(samples.end()));
  for (frames::FrameEvent& event : events) {
    if (event.kind == "hitch") {
      pending.events.push_back(std::move(event));
    } else {
      taken.others.push_back(std::move(event));
    }
  }
  const std::size_t pairs = std::min(pending.samples.size(), pending.events.size());
  for (std::size_t i = 0; i < pairs; ++i) {
    taken.hitches.push_back(frames::Hitch{std::move(pending.events[i]), pending.samples[i]});
  }
  pending.samples.erase(pending.samples.begin(),
                        pending.samples.begin() + static_cast<std::ptrdiff_t>(pairs));
  pending.events.erase(pending.events.begin(), pending.events.begin() + static_cast<std::ptrdiff_t>(pairs));
  return taken;
}

}  // namespace vq::engine
