#include "network/live_network.h"

#include <gtest/gtest.h>

#include "network/net_settings.h"
#include "network/ping_monitor.h"
#include "watch_fixture.h"

namespace vq::network {
namespace {

using base::Json;

// The process-wide watcher can be published once, so the engine's whole use of it is one test.
TEST(LiveNetwork, TheEnginesTickDrivesTheWatcherAndTheMonitors) {
  EXPECT_TRUE(live_server_block().is_null());
  EXPECT_EQ(live_ping_block(), (Json{{"inet", nullptr}}));
  EXPECT_EQ(request_route_refresh(), (Json{{"ok", true}}));

  testing::WatchFixture fixture;
  ASSERT_TRUE(publish_net_watch(fixture.state));
  auto monitor = std::make_shared<PingMonitor>("127.0.0.1");
  ASSERT_TRUE(publish_internet_monitor(monitor));

  network_tick(42, true, false);
  EXPECT_EQ(fixture.state->watch.lock()->game_pid, 42u);
  EXPECT_TRUE(monitor->enabled.load());
  EXPECT_FALSE(probe_flags().net_probe_pause.load());
  network_tick(42, true, true);
  EXPECT_TRUE(probe_flags().net_probe_pause.load());
  network_tick(42, false, false);
  EXPECT_TRUE(probe_flags().net_probe_pause.load());
  EXPECT_FALSE(monitor->enabled.load());

  EXPECT_EQ(live_server_block()["status"], "Esperando al juego…");
  EXPECT_EQ(live_ping_block()["inet"]["host"], "127.0.0.1");
  EXPECT_FALSE(live_ping_block().contains("gw"));
  fixture.state->server_watch = false;
  EXPECT_TRUE(live_server_block().is_null());

  network_capture_stopped();
  EXPECT_FALSE(fixture.state->watch.lock()->game_pid);
  EXPECT_EQ(fixture.trace->stops, 1);

  // Ahead of the game the trace runs counting nothing, and the game's end does not stop it.
  start_trace_ahead_of_game();
  EXPECT_EQ(fixture.trace->started_pids.back(), 0u);
  start_trace_ahead_of_game();
  EXPECT_EQ(fixture.trace->starts, 2);
  network_tick(50, true, false);
  network_tick(std::nullopt, true, false);
  EXPECT_EQ(fixture.trace->stops, 1);
  EXPECT_EQ(fixture.trace->watched_pids, (std::vector<std::uint32_t>{50, 0}));
  probe_flags().keep_trace = false;

  request_route_refresh();
  EXPECT_TRUE(fixture.state->route_refresh.load());
}

}  // namespace
}  // namespace vq::network
