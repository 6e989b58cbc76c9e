// The event intake of the full tick: the frame capture's queues and the live view's inbox, taken whole.
#include <utility>

#include "common/backend.h"
#include "engine/engine_state.h"
#include "engine/live_feeds.h"
#include "engine/snapshot_blocks.h"
#include "recorder/recording_lifecycle.h"

namespace vq::engine {
namespace {

// The lock's temporary lives until the end of the full expression, so reading the queue and
// emptying it happen under one lock and no entry added meanwhile is lost.
template <class T>
std::vector<T> take_all(base::Guarded<std::vector<T>>& queue) {
  return std::exchange(*queue.lock(), {});
}

}  // namespace

void event_intake_step(EngineState& state, const Tick& tick) {
  std::vector<frames::HitchSample> samples = take_all(state.hub().hitch_samples);
  std::vector<frames::FrameEvent> events = take_all(state.hub().events);
  // Samples and hitch events are paired in order of arrival, and the surplus waits in
  // pending_hitches: 3 samples with 2 hitch events give 2 hitches and keep 1 sample for a later
  // tick.
  TakenEvents taken = sort_frame_events(state.blocks.pending_hitches, std::move(samples), std::move(events));
  state.feeds.hitches = std::move(taken.hitches);

  const std::shared_ptr<recorder::Recorder> recorder = common::backend().recorder.get();
  for (const frames::FrameEvent& event : taken.others) {
    // Without a recorder the event is not recorded, but it still reaches the beep check.
    if (recorder) recorder::record_event(*recorder, event.level, event.text);
    alert_beep_on_hitch(state, event.kind, event.level, event.text, tick.now);
  }
  for (const common::LiveEvent& event : common::take_live_events(state.view())) {
    alert_beep_on_hitch(state, event.kind, event.level, event.text, tick.now);
  }
}

}  // namespace vq::engine
