/*
 * Fills the watch state by hand and checks the JSON block built from it, down to the order of its
 * keys. Each test writes the shared state under its lock and then calls snapshot(), which uses a
 * fixed time of 2000 so that ages come out as exact numbers. Figures are derived when the snapshot
 * is built, from raw samples of traffic, downloads and pings. The last test passes a snapshot on
 * to the reader used for matches, which ties the two formats together.
 */
#include "network/net_snapshot.h"

#include <gtest/gtest.h>

#include "network/server_reading.h"
#include "watch_fixture.h"

namespace vq::network {
namespace {

using base::Json;

struct NetSnapshot : ::testing::Test {
  testing::WatchFixture fixture;
  // Refers into `fixture`, which therefore has to be declared first.
  NetWatchState& state = *fixture.state;

  Json snapshot(bool with_route = true) { return netgame_snapshot(state, with_route, 2000); }
  // Opens a visit that is 100 seconds old at the snapshot's time. The server block, and the pings
  // inside it, need a server to be set.
  void set_server() {
    const auto watch = state.watch.lock();
    watch->server = "203.0.113.9";
    watch->server_port = 30000;
    watch->server_since = 1900;
  }
};

TEST_F(NetSnapshot, WithoutAServerOrTraffic) {
  Json shown = snapshot();
  std::vector<std::string> keys;
  for (const auto& [key, value] : shown.items()) keys.push_back(key);
  // Neither `route` nor `dl` appears, although the route was asked for: there is no server and no
  // download sample.
  EXPECT_EQ(keys, (std::vector<std::string>{"status", "error", "server", "history", "traffic"}));
  EXPECT_EQ(
      base::json_compact(shown["traffic"]),
      R"({"down_kbps":null,"up_kbps":null,"up_src":"captura","pps_in":null,"pps_out":null,"down":[],"up":[],)"
      R"("total_mb":0.0})");
  // A PC that cannot ping is told before any server is found, so the page promises no route.
  state.watch.lock()->icmp_unavailable = true;
  EXPECT_EQ(snapshot()["route"], (Json{{"busy", false}, {"level", nullptr}, {"unavailable", true}}));
  EXPECT_FALSE(snapshot(false).contains("route"));
}

TEST_F(NetSnapshot, TrafficAndDownloads) {
  {
    const auto watch = state.watch.lock();
    // Four seconds of traffic, with half as many bytes up as down.
    for (std::uint64_t bytes : {1000u, 2000u, 3000u, 6000u})
      watch->traffic_samples.push({bytes, bytes / 2, 10, 5});
    watch->total_down = 1'048'576;
    watch->total_up = 1'048'576;
    watch->dl_samples.push(1'048'576);
    watch->dl_samples.push(2'097'152);
    watch->dl_session_bytes = 3'145'728;
    watch->dl_peak = 2'097'152;
    watch->dl_hosts = {{"a", 1}, {"b", 5'242'880}, {"c", 3}, {"d", 2}};
  }
  Json shown = snapshot();
  // The rate averages the newest three samples, leaving out the 1000: 11,000 / 3 bytes are about
  // 29.3 kbps. The series below keeps one value per sample, so 6000 bytes show as 48.0.
  EXPECT_EQ(shown["traffic"]["down_kbps"], (2000.0 + 3000 + 6000) / 3 * 8 / 1000);
  EXPECT_EQ(shown["traffic"]["down"][3], 48.0);
  // Both directions are added: 1 MiB down and 1 MiB up.
  EXPECT_EQ(shown["traffic"]["total_mb"], 2.0);
  // The speed is the mean of 1 and 2 MiB. Hosts are sorted by bytes and cut to three, so "a" with
  // its single byte is left out, and a few bytes round to 0.0.
  EXPECT_EQ(base::json_compact(shown["dl"]),
            R"({"last_b":2097152,"mbs":1.5,"series":[1.0,2.0],"session_mb":3.0,"peak_mbs":2.0,"heavy":true,)"
            R"("hosts":[["b",5.0],["c",0.0],["d",0.0]]})");
  // A newest second of 1,499,999 bytes is too little to keep the heavy mark.
  state.watch.lock()->dl_samples.push(1'499'999);
  EXPECT_EQ(snapshot()["dl"]["heavy"], false);

  // The samples still hold upload bytes, but a source marked as unavailable turns the upload rate
  // to null and leaves the download rate alone.
  state.watch.lock()->up_src = "no disponible";
  shown = snapshot();
  EXPECT_TRUE(shown["traffic"]["up_kbps"].is_null());
  EXPECT_TRUE(shown["traffic"]["down_kbps"].is_number());
}

TEST_F(NetSnapshot, PingFigures) {
  set_server();
  struct Case {
    std::vector<std::optional<double>> samples;
    const char* figures;
  };
  // Lost pings count towards the loss only. In the first case the average is 75 / 3 = 25, and the
  // jitter is the mean step between answered neighbours, (10 + 5) / 2 = 7.5, across the gap. A
  // lone answer has no step, so its jitter is null.
  const std::vector<Case> cases{
      {{20.0, std::nullopt, 30.0, 25.0}, R"("last":25.0,"avg":25.0,"min":20.0,"jitter":7.5,"loss":25.0)"},
      {{15.0}, R"("last":15.0,"avg":15.0,"min":15.0,"jitter":null,"loss":0.0)"},
      {std::vector<std::optional<double>>(60, std::nullopt),
       R"("last":null,"avg":null,"min":null,"jitter":null,"loss":100.0)"},
  };
  for (const Case& c : cases) {
    {
      const auto watch = state.watch.lock();
      // All cases share one state, so the samples of the previous case must go first.
      watch->ping_samples.clear();
      for (const auto& sample : c.samples) watch->ping_samples.push(sample);
    }
    const std::string ping = base::json_compact(snapshot()["server"]["ping"]);
    EXPECT_NE(ping.find(c.figures), std::string::npos) << ping;
  }
}

TEST_F(NetSnapshot, TheServerItsPlaceAndItsRoute) {
  // Twelve visits on file, of which the snapshot shows eight.
  fixture.files->texts["servidores.json"] = Json(std::vector<Json>(12, Json{{"ip", "x"}})).dump();
  set_server();
  {
    const auto watch = state.watch.lock();
    watch->server_geo = Json{{"city", "Madrid"}, {"lat", 40}, {"lon", -3.7}};
    watch->self_geo = Json{{"lat", 40}, {"lon", -3.7}};
    // The traffic rate is looked up by address and port, so both must equal those of set_server().
    // 3000 bytes in a second give 24.0 kbps.
    watch->endpoint_samples[Endpoint{"203.0.113.9", 30000}].push({20, 10, 3000});
  }
  Json shown = snapshot();
  EXPECT_EQ(shown["history"].size(), 8u);
  EXPECT_EQ(shown["server"]["since"], 100.0);
  EXPECT_EQ(shown["server"]["kbps"], 24.0);
  EXPECT_EQ(shown["server"]["distance_km"], 0.0);
  // The first trace of a server waits a few seconds: until it begins, none is said to run.
  EXPECT_EQ(shown["route"], (Json{{"busy", false}, {"level", nullptr}}));
  state.watch.lock()->route_busy = true;
  EXPECT_EQ(snapshot()["route"], (Json{{"busy", true}, {"level", nullptr}}));
  state.watch.lock()->route_busy = false;
  // Without an ICMP handle no route will come: the block says so instead of being busy for ever.
  state.watch.lock()->icmp_unavailable = true;
  EXPECT_EQ(snapshot()["route"], (Json{{"busy", false}, {"level", nullptr}, {"unavailable", true}}));
  EXPECT_EQ(snapshot()["server"]["ping"]["unavailable"], true);
  state.watch.lock()->icmp_unavailable = false;
  EXPECT_FALSE(snapshot(false).contains("route"));

  // A latitude written as text does not count as a coordinate, so no distance is given, while the
  // block for the own place remains.
  state.watch.lock()->server_geo = Json{{"city", "Madrid"}, {"lat", "40"}};
  EXPECT_TRUE(snapshot()["server"]["distance_km"].is_null());
  EXPECT_TRUE(snapshot()["server"]["me"].is_object());

  // A route with just a level and its hops still yields the full set of keys, those without a
  // value as null. `recent` takes its place name from the server's city set above.
  state.watch.lock()->route = Json{{"level", "green"}, {"hops", Json::array()}};
  const Json route = snapshot()["route"];
  EXPECT_EQ(route["recent"], (Json{{"dc", "Madrid"}, {"n", 0}, {"bad", 0}, {"regular", 0}}));
  EXPECT_TRUE(route["label"].is_null());
  std::vector<std::string> keys;
  for (const auto& [key, value] : route.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"level", "label", "excess", "expected", "base", "where", "advice",
                                            "optimizer", "detour", "local_ms", "lossy_from", "time", "busy",
                                            "hops", "jumps", "recent"}));
}

}  // namespace
}  // namespace vq::network

namespace vq::network {
namespace {

TEST_F(NetSnapshot, TheMatchStoreReadsTheServerThroughItsReading) {
  set_server();
  {
    const auto watch = state.watch.lock();
    watch->ping_samples.push(20.0);
    watch->ping_samples.push(30.0);
    watch->server_geo = Json{{"city", "Lima"}, {"country", "Perú"}};
    watch->dl_samples.push(4096);
  }
  // The snapshot has a `server` block of its own, so the reader finds the address two levels deep.
  const ServerReading reading = server_reading(Json{{"server", snapshot()}});
  EXPECT_EQ(reading.ip, "203.0.113.9");
  EXPECT_EQ(reading.ping_last_ms, 30.0);
  EXPECT_EQ(reading.ping_jitter_ms, 10.0);
  EXPECT_EQ(reading.ping_loss_pct, 0.0);
  EXPECT_EQ(reading.city, "Lima");
  EXPECT_EQ(reading.country, "Perú");
  EXPECT_EQ(reading.download_last_bytes, 4096u);

  // A null block gives empty figures instead of an error.
  const ServerReading none = server_reading(Json{{"server", nullptr}});
  EXPECT_TRUE(none.ip.is_null());
  EXPECT_FALSE(none.ping_last_ms);
}

}  // namespace
}  // namespace vq::network
