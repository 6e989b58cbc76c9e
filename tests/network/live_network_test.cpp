#include "network/live_network.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "network/download_tracking.h"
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
  const Json not_measured{{"ok", false}, {"msg", kNoRouteWatcher}};
  EXPECT_EQ(request_route_refresh(), not_measured);

  testing::WatchFixture fixture;
  ASSERT_TRUE(publish_net_watch(fixture.state));
  auto monitor = std::make_shared<PingMonitor>("127.0.0.1");
  ASSERT_TRUE(publish_internet_monitor(monitor));

  follow_game_traffic(42);
  EXPECT_EQ(fixture.state->watch.lock()->game_pid, 42u);
  set_probe_flags(true, true, false);
  EXPECT_TRUE(monitor->enabled.load());
  EXPECT_FALSE(probe_flags().net_probe_pause.load());
  // Light mode: the watcher still probes the game's server, but the pings rest.
  set_probe_flags(true, false, false);
  EXPECT_FALSE(monitor->enabled.load());
  EXPECT_FALSE(probe_flags().net_probe_pause.load());
  set_probe_flags(true, true, true);
  EXPECT_TRUE(probe_flags().net_probe_pause.load());
  set_probe_flags(false, false, false);
  EXPECT_TRUE(probe_flags().net_probe_pause.load());
  EXPECT_FALSE(monitor->enabled.load());
  probe_flags().net_probe_pause = false;  // the flag is process-wide: the other tests probe

  EXPECT_EQ(live_server_block()["status"], "Esperando al juego…");
  EXPECT_EQ(live_ping_block()["inet"]["host"], "127.0.0.1");
  EXPECT_FALSE(live_ping_block().contains("gw"));
  fixture.state->server_watch = false;
  EXPECT_TRUE(live_server_block().is_null());

  network_capture_stopped();
  EXPECT_FALSE(fixture.state->watch.lock()->game_pid);
  EXPECT_EQ(fixture.trace->stops, 1);

  // Ahead of the game the trace runs counting nothing, and the game's end does not stop it. The
  // download series, resting without a game or a trace, wakes to drain it.
  ASSERT_TRUE(nothing_to_drain(*fixture.state));
  const auto rest_began = std::chrono::steady_clock::now();
  std::thread drainer(
      [&] { probe_flags().rest_while([&] { return nothing_to_drain(*fixture.state); }, 30); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  start_trace_ahead_of_game();
  drainer.join();
  EXPECT_LT(std::chrono::steady_clock::now() - rest_began, std::chrono::seconds(10));
  EXPECT_EQ(fixture.trace->started_pids.back(), 0u);
  start_trace_ahead_of_game();
  EXPECT_EQ(fixture.trace->starts, 2);
  follow_game_traffic(50);
  // While a game is followed its trace is not replaced by one counting nothing, even once it ended.
  fixture.trace->running->store(false);
  start_trace_ahead_of_game();
  EXPECT_EQ(fixture.trace->starts, 2);
  fixture.trace->running->store(true);
  follow_game_traffic(std::nullopt);
  EXPECT_EQ(fixture.trace->stops, 1);
  EXPECT_EQ(fixture.trace->watched_pids, (std::vector<std::uint32_t>{50, 0}));
  // Without the game again, a trace that no longer runs is started anew.
  fixture.trace->running->store(false);
  start_trace_ahead_of_game();
  EXPECT_EQ(fixture.trace->starts, 3);
  EXPECT_EQ(fixture.trace->started_pids.back(), 0u);
  probe_flags().keep_trace = false;

  // The watcher's threads are off: nobody would measure the route.
  EXPECT_EQ(request_route_refresh(), not_measured);
  EXPECT_FALSE(fixture.state->route_refresh.load());
  fixture.state->server_watch = true;
  EXPECT_EQ(request_route_refresh(), (Json{{"ok", true}}));
  EXPECT_TRUE(fixture.state->route_refresh.load());
  // Without an ICMP handle the route loop has ended: the request is refused with the reason.
  fixture.state->route_refresh = false;
  fixture.state->watch.lock()->icmp_unavailable = true;
  EXPECT_EQ(request_route_refresh(), (Json{{"ok", false}, {"msg", kNoRouteIcmp}}));
  EXPECT_FALSE(fixture.state->route_refresh.load());
  fixture.state->watch.lock()->icmp_unavailable = false;
}

// A watcher with nothing to watch waits for the change that gives it work, instead of looking again.
TEST(LiveNetwork, ARestingWatcherWakesOnTheChangeThatEndsItsRestAndNotBefore) {
  ProbeFlags flags;
  std::atomic<bool> idle{true};
  std::atomic<int> woken{0};
  std::thread watcher([&] {
    flags.rest_while([&] { return idle.load(); }, 30);
    woken = 1;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  flags.changed();  // a change that leaves it idle
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(woken.load(), 0);
  idle = false;
  flags.changed();
  watcher.join();
  EXPECT_EQ(woken.load(), 1);

  const auto start = std::chrono::steady_clock::now();
  flags.rest_while([] { return false; }, 30);  // not idle: no rest at all
  flags.rest_while([] { return true; }, 0.1);  // idle: at most the longest rest
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace vq::network
