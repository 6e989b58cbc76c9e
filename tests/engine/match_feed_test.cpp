#include "engine/match_feed.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/backend.h"
#include "engine/engine_state.h"
#include "engine_backend.h"
#include "matches/match_store.h"

namespace vq::engine {
namespace {

using base::Json;

// The feed reaches the store through the one back end of the process.
TEST(MatchFeed, TheTickFeedsTheStoreWithTheServerNetworkDiagnosticsReports) {
  testing::EngineBackend& made = testing::engine_backend();
  auto& host = made.host;
  double& now = made.now;
  host->analysis = true;
  matches::MatchStore& store = common::backend_matches(*made.backend);
  const auto view = made.view;

  EngineStart start;
  start.view = view;
  start.hub = std::make_shared<frames::FrameHub>();
  EngineState state(std::move(start));
  state.targets.game = CaptureTarget{.exe = "cod25-cod.exe", .info = Json{{"cod", true}}};
  EXPECT_TRUE(match_tracking_wanted(state));
  state.game_server =
      matches::GameServerNow{.address = "10.0.0.7", .port = 3074, .ping_ms = 28.0, .city = "Madrid"};

  const Json snapshot{{"server", nullptr}, {"time", now}};
  for (int i = 0; i < 46; ++i, now += 1) match_feed_step(state, snapshot);
  {
    const auto main = store.main.lock();
    ASSERT_TRUE(main->open);
    EXPECT_EQ(main->open->server, "10.0.0.7");
    EXPECT_EQ(main->open->city, "Madrid");
    EXPECT_EQ(main->open->samples.back().values["ping"], 28.0);
  }

  // A game that is no Call of Duty title gives the store an empty tick: no server, so the match
  // waits for it and closes after 10 s.
  state.targets.game->info = Json{{"cod", false}};
  for (int i = 0; i < 12; ++i, now += 1) match_feed_step(state, snapshot);
  EXPECT_FALSE(store.main.lock()->open);

  host->analysis = false;
  EXPECT_FALSE(match_tracking_wanted(state));

  // Analysis switched off before a match opened forgets the server: switched on again on the same
  // server, the 45 s start again rather than a match opening from the old first sighting.
  state.targets.game->info = Json{{"cod", true}};
  host->analysis = true;
  for (int i = 0; i < 30; ++i, now += 1) match_feed_step(state, snapshot);
  EXPECT_TRUE(store.main.lock()->server);
  host->analysis = false;
  match_feed_step(state, snapshot);
  EXPECT_FALSE(store.main.lock()->server);
  now += 30;
  host->analysis = true;
  for (int i = 0; i < 45; ++i, now += 1) match_feed_step(state, snapshot);
  EXPECT_FALSE(store.main.lock()->open);
  match_feed_step(state, snapshot);
  EXPECT_TRUE(store.main.lock()->open);
}

}  // namespace
}  // namespace vq::engine
