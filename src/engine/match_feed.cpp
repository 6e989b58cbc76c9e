#include "engine/match_feed.h"

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "common/backend.h"
#include "engine/engine_state.h"
#include "engine/game_choice.h"
#include "matches/match_store.h"
#include "matches/match_tracking.h"

namespace vq::engine {
namespace {

// The tick's view for the match store: the snapshot so far, with the server network diagnostics
// reported when the snapshot has none of its own.
base::Json match_tick_object(const EngineState& state, const base::Json& snapshot) {
  if (state.targets.game && !is_cod_game(*state.targets.game)) return base::Json::object();
  base::Json object = snapshot;
  const base::Json* server = base::json_member(base::json_member(snapshot, "server"), "server");
  if ((!server || !base::json_truthy(*server)) && state.game_server) {
    base::Json part = matches::server_snapshot_part(*state.game_server);
    if (object.is_object()) object["server"] = std::move(part);
  }
  return object;
}

}  // namespace

bool match_tracking_wanted(EngineState& state) {
  if (!state.targets.game) return false;
  return matches::match_analysis_on(common::backend_matches(common::backend()));
}

void match_feed_step(EngineState& state, const base::Json& snapshot) {
  matches::MatchStore& store = common::backend_matches(common::backend());
  if (!matches::match_analysis_on(store)) return matches::match_tracking_off(store);
  std::uint64_t stutters = 0;
  std::uint64_t hitches = 0;
  {
    const auto stats = state.hub().stats.lock();
    stutters = stats->stutters;
    hitches = stats->hitches;
  }
  base::Json object = match_tick_object(state, snapshot);
  const std::optional<double> frame_gen = frames::frame_gen_share(state.hub());
  matches::match_tick(store, object, store.host->game_running(), stutters, frame_gen, hitches);
}

void short_tick_match_feed(EngineState&) {
  matches::MatchStore& store = common::backend_matches(common::backend());
  if (!matches::match_analysis_on(store)) return matches::match_tracking_off(store);
  matches::match_tick(store, base::Json::object(), store.host->game_running(), 0, std::nullopt, 0);
}

}  // namespace vq::engine
