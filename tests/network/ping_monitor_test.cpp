#include "network/ping_monitor.h"

#include <gtest/gtest.h>

#include "network/download_tracking.h"
#include "network/net_watch_state.h"
#include "watch_fixture.h"

namespace vq::network {
namespace {

using base::Json;

// An empty optional stands for a lost ping. The lock is taken anew for each sample.
void fill(PingMonitor& monitor, std::vector<std::optional<double>> samples) {
  for (const auto& sample : samples) monitor.samples.lock()->push(sample);
}

TEST(PingMonitor, FiguresOverTheNewestSixty) {
  PingMonitor monitor("1.1.1.1");
  EXPECT_EQ(ping_monitor_stats(monitor), (Json{{"host", "1.1.1.1"}, {"last", nullptr}}));
  fill(monitor, {20.0, std::nullopt, 24.0, 22.0});
  // Average and jitter use the answers alone: 66 / 3 = 22 and (4 + 2) / 2 = 3. The loss is one in
  // four, and the series keeps the gap as null.
  EXPECT_EQ(base::json_compact(ping_monitor_stats(monitor)),
            R"({"host":"1.1.1.1","last":22.0,"avg":22.0,"min":20.0,"max":24.0,"jitter":3.0,"loss":25.0,)"
            R"("series":[20.0,null,24.0,22.0]})");
  // The newest ping decides `last`, so one loss makes it null while the maximum stays.
  fill(monitor, {std::nullopt});
  const Json stats = ping_monitor_stats(monitor);
  EXPECT_TRUE(stats["last"].is_null());
  EXPECT_EQ(stats["max"], 24.0);

  PingMonitor lost("10.0.0.1");
  // With samples but no answer the jitter is 0.0, not null as in the server's ping block.
  fill(lost, {std::nullopt, std::nullopt});
  EXPECT_EQ(base::json_compact(ping_monitor_stats(lost)),
            R"({"host":"10.0.0.1","last":null,"avg":null,"min":null,"max":null,"jitter":0.0,"loss":100.0,)"
            R"("series":[null,null]})");

  PingMonitor unable("192.168.1.1");
  unable.unavailable = true;
  EXPECT_EQ(ping_monitor_stats(unable),
            (Json{{"host", "192.168.1.1"}, {"unavailable", true}, {"last", nullptr}}));
}

TEST(PingMonitor, RoundsObeyTheTwoFlags) {
  PingMonitor monitor("1.1.1.1");
  int echoes = 0;
  const EchoFn echo = [&echoes](const std::string&, std::uint32_t timeout) {
    EXPECT_EQ(timeout, 1000u);
    return std::optional<double>(++echoes);
  };
  double clock = 0;
  // Each reading is 0.1 later than the one before, so an echo seems to take 0.1 seconds and the
  // round asks for the remaining 0.9.
  const auto monotonic = [&clock] { return clock += 0.1; };
  // A monitor starts disabled and asks for 2 seconds of rest; a paused one asks for 0.5. Neither
  // sends an echo.
  EXPECT_EQ(ping_monitor_round(monitor, echo, monotonic), 2.0);
  monitor.enabled = true;
  probe_flags().net_probe_pause = true;
  EXPECT_EQ(ping_monitor_round(monitor, echo, monotonic), 0.5);
  // The flag belongs to the whole process, so leaving it set would silence later tests.
  probe_flags().net_probe_pause = false;
  EXPECT_EQ(echoes, 0);
  for (int i = 0; i < 200; ++i) EXPECT_NEAR(ping_monitor_round(monitor, echo, monotonic), 0.9, 1e-9);
  const Json stats = ping_monitor_stats(monitor);
  // The echoes answer 1 to 200. The buffer keeps the last 120, and the figures show the last 60 of
  // them, starting at 141.
  EXPECT_EQ(monitor.samples.lock()->size(), 120u);
  EXPECT_EQ(stats["series"].size(), 60u);
  EXPECT_EQ(stats["series"][0], 141.0);
}

TEST(DownloadTracking, SecondsHostsAndTheirLimit) {
  testing::WatchFixture fixture;
  NetWatchState& state = *fixture.state;
  EXPECT_TRUE(nothing_to_drain(state));
  // The trace kept ahead of a game: drained, nothing kept.
  *state.trace.lock() = state.trace_control.start(0);
  EXPECT_FALSE(nothing_to_drain(state));
  // Without a followed game these bytes must be taken out of the trace and thrown away, or they
  // would be counted for the game that comes next.
  fixture.trace->tcp = {5000, {{"1.2.3.4", 5000}}};
  download_trace_pass(state);
  EXPECT_TRUE(state.watch.lock()->dl_samples.empty());
  EXPECT_EQ(fixture.trace->tcp.bytes_in, 0u);

  state.watch.lock()->game_pid = 42;
  fixture.trace->running->store(false);
  EXPECT_FALSE(nothing_to_drain(state));  // a followed game's series empties when its trace stops
  fixture.trace->running->store(true);
  download_trace_pass(state);  // a second without TCP data
  // Fills the host table to its limit of 64. A known host still grows, from 1 to 1001, and a new
  // one gets no entry, though its 2000 bytes count in the second's 3000.
  for (int i = 0; i < 64; ++i) state.watch.lock()->dl_hosts["10.0.0." + std::to_string(i)] = 1;
  fixture.trace->tcp = {3000, {{"10.0.0.1", 1000}, {"9.9.9.9", 2000}}};
  download_trace_pass(state);
  {
    const auto watch = state.watch.lock();
    EXPECT_EQ(std::vector<std::uint64_t>(watch->dl_samples.begin(), watch->dl_samples.end()),
              (std::vector<std::uint64_t>{0, 3000}));
    EXPECT_EQ(watch->dl_hosts.size(), 64u);
    EXPECT_EQ(watch->dl_hosts.at("10.0.0.1"), 1001u);
    EXPECT_EQ(watch->dl_peak, 3000u);
  }
  // The trace stops while the game runs: the series goes, the totals stay.
  fixture.trace->running->store(false);
  download_trace_pass(state);
  const auto watch = state.watch.lock();
  EXPECT_TRUE(watch->dl_samples.empty());
  EXPECT_EQ(watch->dl_session_bytes, 3000u);
}

}  // namespace
}  // namespace vq::network
