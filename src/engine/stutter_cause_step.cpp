// The tick's stutter step: the cause context, each stutter judged and passed on with its cause to
// the recording and the live events, the running averages, and the tally of recent causes.
#include "base/clock.h"
#include "base/json_lookup.h"
#include "common/backend.h"
#include "engine/engine_state.h"
#include "engine/live_feeds.h"
#include "engine/running_averages.h"
#include "gamemode/live_boost.h"
#include "recorder/recording_lifecycle.h"
#include "verdict/cause_history.h"

namespace vq::engine {
namespace {

void pass_on_stutters(EngineState& state, const std::vector<verdict::StutterEvent>& events) {
  // The shared pointer is taken once, so the recorder stays alive until the last event is written.
  // Without one, the events still go to the beep and the live events.
  const std::shared_ptr<recorder::Recorder> recorder = common::backend().recorder.get();
  for (const verdict::StutterEvent& event : events) {
    if (recorder) recorder::record_event(*recorder, event.level, event.text);
    alert_beep_on_hitch(state, event.kind, event.level, event.text, base::now_unix_secs());
  }
}

void update_averages(EngineState& state, const base::Json& snapshot) {
  update_cpu_averages(state.feeds.cpu_averages, process_cpu_readings(state));
  update_clock_average(state.blocks.gpu_clock_avg,
                       base::json_member(base::json_member(snapshot, "gpu"), "clock"));
  update_clock_average(state.blocks.cpu_clock_avg,
                       base::json_member(base::json_member(snapshot, "cpu"), "clock"));
}

}  // namespace

// A reference to the stored map, which update_averages changes on each stutter step.
const std::unordered_map<std::uint32_t, double>& process_cpu_averages(const EngineState& state) {
  return state.feeds.cpu_averages;
}

// Works from the sensor summary in state.blocks, so frame_blocks_step must have built it for this
// tick before this step runs.
void stutter_cause_step(EngineState& state, const Tick& tick, base::Json& snapshot) {
  FeedState& feeds = state.feeds;
  std::optional<double> dpc_pct;
  if (const std::optional<ProcessorTimeSums> times = read_processor_times()) {
    dpc_pct = dpc_share(feeds.processor_times, *times);
  }
  // Live boost keeps its last share when this tick has none, whereas the cause context below
  // receives the empty value.
  if (dpc_pct) gamemode::liveboost_state().lock()->dpc_share = dpc_pct;
  snapshot["cctx"] = verdict::cause_context(state.blocks.sensor_summary, dpc_pct);

  std::vector<frames::FrameEvent> events;
  std::vector<frames::HitchSample> details;
  // Both lists grow together, so the event and the detail at the same index belong to one hitch.
  for (frames::Hitch& hitch : feeds.hitches) {
    events.push_back(std::move(hitch.event));
    details.push_back(hitch.sample);
  }
  // Emptied once taken, so that no hitch is judged again on the next tick.
  feeds.hitches.clear();
  pass_on_stutters(
      state, verdict::attribute_tick_stutters(feeds.causes, events, details, state.blocks.sensor_summary));

  // The averages move on after the stutters are judged; the new clock averages count from the next
  // sensor summary that is built.
  update_averages(state, snapshot);
  snapshot["stutter_causes"] = verdict::stutter_causes_block(feeds.causes, tick.now);
}

}  // namespace vq::engine
