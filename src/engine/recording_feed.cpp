// The tick's feeds after the display keys: the match overlay line, the hitch rate on the game server
// and the running recording's sample.
#include "base/clock.h"
#include "base/json_lookup.h"
#include "common/backend.h"
#include "engine/capture_notice_step.h"
#include "engine/engine_state.h"
#include "engine/hitch_match.h"
#include "engine/live_feeds.h"
#include "matches/match_overlay.h"
#include "matches/match_store.h"
#include "recorder/live_sample.h"

namespace vq::engine {
namespace {

base::Json server_address(const base::Json& snapshot) {
  const base::Json* ip =
      base::json_member(base::json_member(base::json_member(snapshot, "server"), "server"), "ip");
  return ip ? *ip : base::Json();
}

void hitch_match_step(EngineState& state, base::Json& snapshot) {
  const std::uint64_t hitches = state.hub().stats.lock()->hitches;
  snapshot["hitch_match"] =
      update_hitch_match(state.feeds.hitch_tracker, server_address(snapshot), hitches, base::now_unix_secs());
}

void feed_recording(const Tick& tick, const base::Json& snapshot) {
  recorder::Recorder& recorder = common::backend_recorder(common::backend());
  recorder::build_live_sample(recorder, recording_sample_input(tick, snapshot));
}

}  // namespace

base::Json recording_sample_input(const Tick& tick, const base::Json& snapshot) {
  base::Json sample_tick = snapshot;
  sample_tick["light"] = base::Json{{"on", tick.light_on}, {"active", tick.light_active}};
  sample_tick["overlay"] = base::Json{{"on", tick.overlay_on}};
  return sample_tick;
}

void recording_feed_step(EngineState& state, const Tick& tick, base::Json& snapshot) {
  const bool analysis_on = matches::match_analysis_on(common::backend_matches(common::backend()));
  snapshot["match_ov"] = matches::match_overlay_line(analysis_on);
  hitch_match_step(state, snapshot);
  feed_recording(tick, snapshot);
  // After the DLSS measurement's feed, which shares the progress window: while a capture runs, the
  // window counts the capture's seconds.
  capture_notice_step(state, tick);
}

}  // namespace vq::engine
