// Whole visits played through the loops' passes: the game's datagrams, the detection, the pings,
// the route trace and its rating, the snapshot and the history file.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "datagrams.h"
#include "network/net_snapshot.h"
#include "network/route_trace.h"
#include "network/server_detection.h"
#include "network/server_history.h"
#include "network/server_ping.h"
#include "network/traffic_capture.h"
#include "network/udp_datagram.h"
#include "watch_fixture.h"

namespace vq::network {
namespace {

using base::Json;
using testing::ipv4_datagram;

constexpr const char* kLocal = "192.168.1.20";
constexpr const char* kServer = "203.0.113.9";
constexpr std::uint16_t kServerPort = 30000;
constexpr std::uint16_t kGamePort = 3074;

// Plays the game by hand: no capture or detection loop runs, so time and traffic move when a test
// calls second() and the passes. The tests also call the ping and route rounds themselves, which
// makes each step repeatable.
struct GameVisit : ::testing::Test {
  testing::WatchFixture fixture;
  // Refers into fixture, which therefore has to be declared, and so constructed, before it.
  NetWatchState& state = *fixture.state;
  double now = 1'700'000'000;

  void SetUp() override { start_game(); }

  // The process is followed first, because the port pass asks for the ports of a process, and this
  // lister knows ports for 42 alone. Nothing opens a capture here, so capturing is set by hand.
  void start_game() {
    netgame_watch_pid(state, 42);
    udp_ports_pass(state, [](std::uint32_t pid) {
      return pid == 42 ? std::vector<std::uint16_t>{kGamePort} : std::vector<std::uint16_t>{};
    });
    state.watch.lock()->capturing = true;
  }

  // One second of play: datagrams each way with one endpoint, then the detection's pass.
  void second(const char* remote, std::uint16_t port, int in, int out, const char* other = nullptr,
              int other_in = 0) {
    const std::uint32_t local = *parse_ipv4(kLocal);
    {
      // The counting needs the watch locked; the block ends before the detection's pass, which
      // works on the whole state.
      const auto watch = state.watch.lock();
      for (int i = 0; i < in; ++i)
        count_game_datagram(*watch,
                            *parse_udp_datagram(ipv4_datagram(remote, port, kLocal, kGamePort), local));
      for (int i = 0; i < out; ++i)
        count_game_datagram(*watch,
                            *parse_udp_datagram(ipv4_datagram(kLocal, kGamePort, remote, port), local));
      // The other endpoint sends but gets no answer; a null other skips the loop.
      for (int i = 0; other && i < other_in; ++i)
        count_game_datagram(*watch,
                            *parse_udp_datagram(ipv4_datagram(other, 5000, kLocal, kGamePort), local));
    }
    // The clock moves before the pass, so the datagrams just counted are judged at the end of
    // their second.
    now += 1;
    server_detect_pass(state, now);
  }

  // Returns a copy, so the lock is free again once the call is over.
  std::optional<std::string> server() { return state.watch.lock()->server; }
};

TEST_F(GameVisit, FromTheFirstDatagramToTheClosedVisit) {
  // A busy voice server on the home network never becomes the game server.
  second(kServer, kServerPort, 10, 10, "10.0.0.5", 100);
  // One second is enough. The 20 datagrams are not spread over five seconds, which would make 4,
  // less than the 11 a second that count as the menu.
  EXPECT_EQ(server(), kServer);
  EXPECT_EQ(state.watch.lock()->status, "En partida");
  EXPECT_EQ(*fixture.located, std::vector<std::string>{kServer});

  // The route: the home router, a silent hop, the provider, then the server at TTL 4.
  const HopFn hop = [](const std::string& host, std::uint8_t ttl, std::uint32_t) -> std::optional<HopAnswer> {
    EXPECT_EQ(host, kServer);
    switch (ttl) {
      case 1:
        return HopAnswer{"192.168.1.1", 1.0, false};
      case 2:
        return std::nullopt;
      case 3:
        return HopAnswer{"100.128.0.1", 9.0, false};
      default:
        return HopAnswer{kServer, 19.5, true};
    }
  };
  // Carried from one round to the next, so both route rounds of this test have to get the same
  // object.
  RouteLoopMemory route_memory;
  const auto wall = [this] { return now; };
  route_trace_round(state, route_memory, hop, wall);
  EXPECT_FALSE(state.watch.lock()->route);  // not before 8 s on the server
  // The server answers two echoes of four.
  PingLoopMemory ping_memory;
  // Each ping round takes one entry. Two answers of four give the loss of 50 below and the series
  // with its two nulls.
  std::vector<std::optional<double>> echoes{20.0, 22.0, std::nullopt, std::nullopt};
  std::size_t echo_at = 0;
  const EchoFn echo = [&](const std::string& host, std::uint32_t timeout) {
    EXPECT_EQ(host, kServer);
    EXPECT_EQ(timeout, 900u);
    return echoes[echo_at++ % echoes.size()];
  };
  double clock = 0;
  const auto monotonic = [&clock] { return clock += 0.05; };
  for (int i = 0; i < 4; ++i) {
    // The hop function is left empty: a server that has answered is pinged directly, so no search
    // for a router is needed.
    server_ping_round(state, ping_memory, echo, {}, monotonic);
    second(kServer, kServerPort, 10, 10);
  }
  EXPECT_EQ(state.watch.lock()->ping_mode, "direct");

  // Four seconds passed with the pings and five more pass here, so the server is 9 s old, over the
  // 8 s a trace waits for.
  for (int i = 0; i < 5; ++i) second(kServer, kServerPort, 10, 10);
  route_trace_round(state, route_memory, hop, wall);

  Json snapshot = netgame_snapshot(state, true, now);
  ASSERT_TRUE(snapshot.contains("route"));
  EXPECT_EQ(snapshot["status"], "En partida");
  EXPECT_EQ(snapshot["server"]["ip"], kServer);
  EXPECT_EQ(snapshot["server"]["pps_in"], 10.0);
  EXPECT_EQ(snapshot["server"]["ping"]["series"], Json::parse("[20.0, 22.0, null, null]"));
  EXPECT_EQ(snapshot["server"]["ping"]["loss"], 50.0);
  EXPECT_EQ(snapshot["traffic"]["pps_in"], 10.0);
  Json& route = snapshot["route"];
  ASSERT_EQ(route["hops"].size(), 4u);
  // The silent hop keeps its place in the list, with all its probes lost, so the hops after it
  // keep their numbers.
  EXPECT_EQ(route["hops"][1]["loss"], 100);
  EXPECT_EQ(route["hops"][0]["kind"], "local");
  EXPECT_EQ(route["base"], 20.0);
  // The loss of the server's pings makes it a bad route.
  EXPECT_EQ(route["level"], "red");
  EXPECT_EQ(route["recent"], (Json{{"dc", "?"}, {"n", 1}, {"bad", 1}, {"regular", 0}}));
  EXPECT_FALSE(route["busy"].get<bool>());

  // The game goes quiet. Its score is a five-second mean, so two quiet seconds still count as play;
  // the visit ends more than 8 s after the last of them.
  const double last_play = now;
  while (server()) second(kServer, kServerPort, 0, 0);
  // Play gave 20 datagrams a second. After two quiet seconds the mean is 60 / 5 = 12, after three
  // it is 40 / 5 = 8, under the limit. Exactly 8 s after the last play is not yet enough, so the
  // ninth second closes the visit.
  EXPECT_EQ(now - last_play, 2 + 9);
  EXPECT_EQ(state.watch.lock()->status, "En menú / sin partida (sin tráfico de juego)");
  const std::optional<Json> history = fixture.files->json("servidores.json");
  ASSERT_TRUE(history);
  ASSERT_EQ(history->size(), 1u);
  // The mean of the answered pings, (20 + 22) / 2; lost ones do not count as zero, which would
  // give 10.5.
  EXPECT_EQ((*history)[0]["ping"], 21.0);
  EXPECT_EQ((*history)[0]["mode"], "direct");
  EXPECT_EQ((*history)[0]["port"], kServerPort);
  EXPECT_TRUE(netgame_snapshot(state, true, now)["server"].is_null());
  EXPECT_FALSE(netgame_snapshot(state, true, now).contains("route"));

  // The game ends: its trace stops and nothing more is written.
  netgame_watch_pid(state, std::nullopt);
  EXPECT_EQ(fixture.trace->stops, 1);
  // The visit was already closed by the silence, so the end of the game must not record it a
  // second time.
  EXPECT_EQ(fixture.files->json("servidores.json")->size(), 1u);
}

TEST_F(GameVisit, AServerChangeClosesTheOldVisitAndOpensTheNewOneAtOnce) {
  second(kServer, kServerPort, 10, 10);
  // Gives the first visit a ping without running a ping round.
  state.watch.lock()->ping_samples.push(30.0);
  for (int i = 0; i < 5; ++i) second("203.0.113.50", 40000, 20, 20);
  EXPECT_EQ(server(), "203.0.113.50");
  // One entry, for the visit that closed; the new one is still open and is not in the history yet.
  EXPECT_EQ(fixture.files->json("servidores.json")->size(), 1u);
  EXPECT_EQ(*fixture.located, (std::vector<std::string>{kServer, "203.0.113.50"}));
}

TEST_F(GameVisit, ElevenPacketsASecondIsTheMenu) {
  // 6 in and 5 out make 11 a second. Six seconds fill the five-second mean, so it settles at 11,
  // one short of the 12 that still counts as play.
  for (int i = 0; i < 6; ++i) second(kServer, kServerPort, 6, 5);
  EXPECT_FALSE(server());
  EXPECT_EQ(state.watch.lock()->status, "En menú / sin partida (sin tráfico de juego)");
}

// A capture that cannot open while the game runs says so, instead of waiting for the game; a gap
// between two capture runs keeps the status.
TEST_F(GameVisit, AGameWhoseTrafficCannotBeSeenSaysSo) {
  second(kServer, kServerPort, 10, 10);
  // No capture but no error either is the gap between two runs, and the status stays.
  state.watch.lock()->capturing = false;
  server_detect_pass(state, now + 1);
  EXPECT_EQ(state.watch.lock()->status, "En partida");
  state.watch.lock()->error = "No se pudo observar el tráfico de red (socket 10013). Requiere administrador.";
  server_detect_pass(state, now + 2);
  EXPECT_EQ(state.watch.lock()->status, "No se ve el tráfico del juego");
  // The error is still set here: with no game to follow, waiting for the game takes precedence
  // over it.
  state.watch.lock()->game_pid.reset();
  server_detect_pass(state, now + 3);
  EXPECT_EQ(state.watch.lock()->status, "Esperando al juego…");
}

TEST_F(GameVisit, TheLastGamesEndpointsOpenNoVisitInTheNext) {
  second(kServer, kServerPort, 10, 10);
  netgame_watch_pid(state, std::nullopt);
  EXPECT_FALSE(server());
  netgame_watch_pid(state, 43);
  state.watch.lock()->capturing = true;
  // A pass without a single datagram. If the samples of the last game had survived, its 20
  // datagrams could open a visit to the old server here.
  second(kServer, kServerPort, 0, 0);
  EXPECT_FALSE(server());
  EXPECT_TRUE(state.watch.lock()->endpoint_samples.empty());
}

TEST_F(GameVisit, OnlyIncomingTrafficTakesTheOutgoingCountsFromTheTrace) {
  // Four seconds of 10 make 40 datagrams in, too few to conclude that the outgoing ones are not
  // being seen; the fifth second reaches 50.
  for (int i = 0; i < 4; ++i) second(kServer, kServerPort, 10, 0);
  EXPECT_FALSE(state.watch.lock()->etw_mode);
  fixture.trace->udp = {999, 7000, 999, 35};
  second(kServer, kServerPort, 10, 0);  // 50 in, 0 out over five seconds
  EXPECT_EQ(state.watch.lock()->up_src, "etw");
  EXPECT_EQ(fixture.trace->starts, 1);  // the game's trace already ran
  fixture.trace->udp = {5, 1200, 5, 12};
  second(kServer, kServerPort, 10, 0);
  // Just the outgoing side comes from the trace: 1200 bytes and 12 packets. The incoming count
  // stays the capture's 10, not one of the trace's 5s.
  const TrafficSample last = state.watch.lock()->traffic_samples.back();
  EXPECT_EQ(last.bytes_out, 1200u);
  EXPECT_EQ(last.packets_out, 12u);
  EXPECT_EQ(last.packets_in, 10u);

  // The trace stops delivering: the figure is no longer available.
  fixture.trace->running->store(false);
  second(kServer, kServerPort, 10, 0);
  EXPECT_EQ(state.watch.lock()->up_src, "no disponible");
  // Null rather than 0, since a zero would read as a measured absence of outgoing traffic.
  EXPECT_TRUE(netgame_snapshot(state, false, now)["traffic"]["up_kbps"].is_null());
}

TEST_F(GameVisit, FortyNinePacketsInStayWithTheCapture) {
  // 4 + 5 × 9 = 49 over all six seconds, so no five of them can reach 50 either.
  for (int i = 0; i < 6; ++i) second(kServer, kServerPort, i == 0 ? 4 : 9, 0);
  EXPECT_EQ(state.watch.lock()->up_src, "captura");
}

TEST_F(GameVisit, ASilentServerIsPingedThroughTheFarthestRouter) {
  second(kServer, kServerPort, 10, 10);
  PingLoopMemory memory;
  int echoes = 0;
  std::vector<std::string> pinged;
  const EchoFn echo = [&](const std::string& host, std::uint32_t) -> std::optional<double> {
    ++echoes;
    pinged.push_back(host);
    if (host == "100.128.0.3") return 11.0;
    return std::nullopt;
  };
  std::vector<int> ttls;
  // TTL 3 is a public router; 4 to 7 are silent, which ends the search.
  const HopFn hop = [&](const std::string&, std::uint8_t ttl,
                        std::uint32_t timeout) -> std::optional<HopAnswer> {
    EXPECT_EQ(timeout, 800u);
    ttls.push_back(ttl);
    if (ttl == 1) return HopAnswer{"192.168.1.1", 1, false};
    if (ttl == 3) return HopAnswer{"100.128.0.3", 9.5, false};
    return std::nullopt;
  };
  const auto monotonic = [] { return 0.0; };
  // Each unanswered ping adds an empty sample and asks for a second's wait. After four of them the
  // next round looks for a router to ping instead.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(server_ping_round(state, memory, echo, hop, monotonic), 1.0);
  EXPECT_EQ(state.watch.lock()->ping_samples.size(), 4u);
  EXPECT_EQ(server_ping_round(state, memory, echo, hop, monotonic), 0.0);  // the search has no sleep
  // TTL 2 is silent too, but the answer at 3 starts the count of silent hops again; 4, 5, 6 and 7
  // are the four in a row that end the search.
  EXPECT_EQ(ttls, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  {
    const auto watch = state.watch.lock();
    EXPECT_EQ(watch->ping_mode, "hop");
    // The samples start again with the new target, so the server's lost pings do not count as
    // losses of the router.
    EXPECT_TRUE(watch->ping_samples.empty());
    EXPECT_EQ(base::json_compact(*watch->ping_hop),
              R"({"ip":"100.128.0.3","n":3,"rtt":9.5,"total_hops":3,"reached":false})");
  }
  server_ping_round(state, memory, echo, hop, monotonic);
  EXPECT_EQ(pinged.back(), "100.128.0.3");
  EXPECT_EQ(state.watch.lock()->ping_samples.back(), 11.0);

  // Paused: no probe, half a second.
  probe_flags().net_probe_pause = true;
  EXPECT_EQ(server_ping_round(state, memory, echo, hop, monotonic), 0.5);
  probe_flags().net_probe_pause = false;
  // One echo for each of the six rounds that were not paused; the paused one sent none.
  EXPECT_EQ(echoes, 6);
}

// A server that answers the search is itself the target, even when the routers before it are
// private. Without it, private routers are no substitute: they say nothing about the path beyond
// the local network, so the result is empty.
TEST(FindPingHop, TheServerItselfOrNothing) {
  const HopFn reaches = [](const std::string& host, std::uint8_t ttl,
                           std::uint32_t) -> std::optional<HopAnswer> {
    if (ttl < 9) return HopAnswer{"10.0.0." + std::to_string(ttl), 2, false};
    return HopAnswer{host, 30, true};
  };
  EXPECT_EQ(base::json_compact(*find_ping_hop(reaches, kServer)),
            R"({"ip":"203.0.113.9","n":9,"total_hops":9,"reached":true})");
  const HopFn private_only = [](const std::string&, std::uint8_t ttl,
                                std::uint32_t) -> std::optional<HopAnswer> {
    if (ttl <= 2) return HopAnswer{ttl == 1 ? "192.168.1.1" : "10.20.0.1", 2, false};
    return std::nullopt;
  };
  EXPECT_FALSE(find_ping_hop(private_only, kServer));
}

TEST_F(GameVisit, AnEchoAnsweredAfterTheServerChangedIsDropped) {
  second(kServer, kServerPort, 10, 10);
  PingLoopMemory memory;
  // The answer arrives after five seconds of play on another server, all inside the ping round.
  // The echo locks the watch itself, so the round must not hold that lock while it waits.
  const EchoFn late = [this](const std::string&, std::uint32_t) -> std::optional<double> {
    for (int i = 0; i < 5; ++i) second("203.0.113.50", 40000, 30, 30);
    return 25.0;
  };
  server_ping_round(state, memory, late, {}, [] { return 0.0; });
  EXPECT_EQ(server(), "203.0.113.50");
  // The 25 ms were measured to the old server; kept, they would be shown as the new one's ping.
  EXPECT_TRUE(state.watch.lock()->ping_samples.empty());
}

TEST_F(GameVisit, ARouteTraceAbortsWhenTheServerChanges) {
  second(kServer, kServerPort, 10, 10);
  int probes = 0;
  const HopFn hop = [&](const std::string&, std::uint8_t ttl, std::uint32_t) -> std::optional<HopAnswer> {
    ++probes;
    // Switches the server during the last of the three probes at TTL 12, from inside the trace, so
    // the round must not hold the watch lock while probing.
    if (ttl == 12 && probes % 3 == 0) second("203.0.113.50", 40000, 30, 30);
    return HopAnswer{"100.128.0." + std::to_string(ttl), 5.0 + ttl, false};
  };
  // A requested trace does not wait for the server to be 8 s old.
  state.route_refresh = true;
  RouteLoopMemory memory;
  route_trace_round(state, memory, hop, [this] { return now; });
  // 12 hops of three probes are 36, so none was sent after the change.
  EXPECT_EQ(probes, 36);
  const auto watch = state.watch.lock();
  // An abandoned trace must clear the busy mark as a finished one does, and it leaves neither a
  // route nor a file behind.
  EXPECT_FALSE(watch->route_busy);
  EXPECT_FALSE(watch->route);
  EXPECT_FALSE(fixture.files->json("rutas.json"));
}

TEST(TraceHops, SilentHopsAndTheirEnd) {
  // Runs a trace whose answers depend on the TTL and on the number of the probe, 0 to 2. One
  // counter runs through the whole trace; its remainder by 3 is the probe's number as long as each
  // hop gets exactly three probes.
  const auto trace = [](std::function<std::optional<HopAnswer>(int ttl, int probe)> answer) {
    int probe = 0;
    const HopFn hop = [&](const std::string&, std::uint8_t ttl, std::uint32_t timeout) {
      EXPECT_EQ(timeout, 700u);
      return answer(ttl, probe++ % 3);
    };
    return *trace_hops(hop, kServer, [] { return true; });
  };
  // Routers 3 to 5 silent, the server at 9: the silent hops stay.
  Json hops = trace([](int ttl, int) -> std::optional<HopAnswer> {
    if (ttl >= 3 && ttl <= 5) return std::nullopt;
    return HopAnswer{ttl == 9 ? kServer : "100.128.0.1", 0.5, ttl == 9};
  });
  // Three silent hops in a row are one short of the four that end a trace, and the answer at 6
  // starts the count again. Index 3 is TTL 4, kept with a null address.
  EXPECT_EQ(hops.size(), 9u);
  EXPECT_TRUE(hops[3]["ip"].is_null());

  // Four silent hops after hop 6 end the trace, and are dropped again.
  hops = trace([](int ttl, int) -> std::optional<HopAnswer> {
    if (ttl > 6) return std::nullopt;
    return HopAnswer{"100.128.0.1", 3, false};
  });
  EXPECT_EQ(hops.size(), 6u);

  // Two of three probes answered; the least time is the hop's.
  hops = trace([](int ttl, int probe) -> std::optional<HopAnswer> {
    if (ttl == 1 && probe == 0) return HopAnswer{"192.168.1.1", 14, false};
    if (ttl == 1 && probe == 1) return HopAnswer{"192.168.1.1", 12, false};
    if (ttl == 2 && probe == 0) return HopAnswer{kServer, 20, true};
    return std::nullopt;
  });
  // Probes of 14 and 12 ms give 12, and one lost of three is 33 after rounding. At hop 2 one probe
  // of three reached the server, which is enough to end the trace there.
  EXPECT_EQ(base::json_compact(hops[0]),
            R"({"n":1,"ip":"192.168.1.1","rtt":12.0,"loss":33.0,"private":true})");
  EXPECT_EQ(hops[1]["loss"], 67.0);
  EXPECT_EQ(hops.size(), 2u);

  // With no answer at all the trailing silent hops are the whole trace, so dropping them leaves an
  // empty list.
  EXPECT_TRUE(trace([](int, int) { return std::optional<HopAnswer>(); }).empty());
}

TEST_F(GameVisit, RouteTracesAreDueAfterEightSecondsThenEveryFiveMinutes) {
  second(kServer, kServerPort, 10, 10);
  int traces = 0;
  const HopFn hop = [&](const std::string&, std::uint8_t ttl, std::uint32_t) -> std::optional<HopAnswer> {
    // The server answers at TTL 1, so a trace is one hop of three probes, and the counter rises by
    // 3 for each trace.
    if (ttl == 1) ++traces;
    return HopAnswer{kServer, 20, true};
  };
  RouteLoopMemory memory;
  const auto wall = [this] { return now; };
  const double seen = now;
  route_trace_round(state, memory, hop, wall);
  // Exactly 8 s is not enough; the wait has to be exceeded.
  now = seen + 8;
  route_trace_round(state, memory, hop, wall);
  EXPECT_EQ(traces, 0);
  now = seen + 8.5;
  route_trace_round(state, memory, hop, wall);
  EXPECT_EQ(traces, 3);
  // The five minutes run from the last trace, not from the start of the visit: 8.5 + 300 = 308.5,
  // and again the exact moment is too early.
  now = seen + 308.5;
  route_trace_round(state, memory, hop, wall);
  EXPECT_EQ(traces, 3);
  now = seen + 308.6;
  route_trace_round(state, memory, hop, wall);
  EXPECT_EQ(traces, 6);
  // A request skips the five minutes and is used up by the trace it causes; left set, it would
  // start another one in the next round.
  state.route_refresh = true;
  route_trace_round(state, memory, hop, wall);
  EXPECT_EQ(traces, 9);
  EXPECT_FALSE(state.route_refresh.load());
}

TEST_F(GameVisit, TheLoopsForgetAServerGoneWithTheGameBeforeTheyRest) {
  second(kServer, kServerPort, 20, 20);
  int echoes = 0;
  const EchoFn echo = [&](const std::string&, std::uint32_t) -> std::optional<double> {
    ++echoes;
    return 20.0;
  };
  int traces = 0;
  const HopFn hop = [&](const std::string&, std::uint8_t ttl, std::uint32_t) -> std::optional<HopAnswer> {
    if (ttl == 1) ++traces;
    return HopAnswer{kServer, 20, true};
  };
  const auto monotonic = [] { return 0.0; };
  const auto wall = [this] { return now; };
  PingLoopMemory ping;
  RouteLoopMemory route;
  server_ping_round(state, ping, echo, {}, monotonic);
  route_trace_round(state, route, hop, wall);
  // Takes the server past its 8 s, so the loops hold a ping and a trace of this visit before the
  // game ends.
  now += 9;
  route_trace_round(state, route, hop, wall);
  ASSERT_EQ(echoes, 1);
  ASSERT_EQ(traces, 3);

  // The game ends while both loops sleep between rounds. Before resting they look once more.
  netgame_watch_pid(state, std::nullopt);
  // The memory still names the old server, so the loop is not idle yet, and one more round makes
  // it forget. Resting without that round, it would take the same address in the next game for the
  // visit it already knew.
  if (!server_ping_idle(state, ping)) server_ping_round(state, ping, echo, {}, monotonic);
  if (!route_trace_idle(state, route)) route_trace_round(state, route, hop, wall);
  EXPECT_TRUE(server_ping_idle(state, ping));
  EXPECT_TRUE(route_trace_idle(state, route));

  // The next game is found on the same server before the woken loops' first round: a new visit,
  // pinged directly and traced more than 8 s after it began.
  now += 20;
  start_game();
  second(kServer, kServerPort, 20, 20);
  const double back = now;
  server_ping_round(state, ping, echo, {}, monotonic);
  // One more than before the game ended, so the round that forgot the server sent no echo.
  EXPECT_EQ(echoes, 2);
  EXPECT_EQ(state.watch.lock()->ping_mode, "direct");
  route_trace_round(state, route, hop, wall);
  now = back + 8.5;
  route_trace_round(state, route, hop, wall);
  // Less than 30 s after the last trace, far from the five minutes, so these three probes are due
  // to the new visit.
  EXPECT_EQ(traces, 6);
}

TEST_F(GameVisit, AServerChosenAfterTheGameWentWakesTheRestingLoops) {
  netgame_watch_pid(state, std::nullopt);
  const PingLoopMemory ping;
  ASSERT_TRUE(server_ping_idle(state, ping));
  const auto rest_began = std::chrono::steady_clock::now();
  // Rests as a loop does, for as long as it is idle and up to the limit of 30.
  std::thread pinger([&] { probe_flags().rest_while([&] { return server_ping_idle(state, ping); }, 30); });
  // Gives the thread time to be at rest before the server appears; otherwise the test could pass
  // without anything being woken.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The detection's pass that raced with the game's end chooses the server after it.
  record_server_history(state, Endpoint{kServer, kServerPort}, now);
  pinger.join();
  // Well short of the limit of the rest, so the thread was woken and did not just run out its
  // time.
  EXPECT_LT(std::chrono::steady_clock::now() - rest_began, std::chrono::seconds(10));
}

// The total the page tells as "since the game opened": a spell at rest (no game followed) pauses it,
// the same process followed again goes on from it, and another process starts from nothing.
TEST(GameWatch, TheGamesTotalsLastThroughASpellAtRest) {
  testing::WatchFixture fixture;
  NetWatchState& state = *fixture.state;
  netgame_watch_pid(state, 42);
  {
    const auto watch = state.watch.lock();
    watch->total_down = 500;
    watch->total_up = 40;
    watch->traffic_samples.push(TrafficSample{});
  }
  netgame_watch_pid(state, std::nullopt);
  // The watch has to remember 42 through the spell without a game, or it could not tell this
  // return from the start of another process.
  netgame_watch_pid(state, 42);
  {
    const auto watch = state.watch.lock();
    EXPECT_EQ(watch->total_down, 500u);
    EXPECT_EQ(watch->total_up, 40u);
    EXPECT_EQ(watch->traffic_samples.size(), 0u) << "the last minute starts again";
  }
  netgame_watch_pid(state, std::nullopt);
  netgame_watch_pid(state, 43);
  EXPECT_EQ(state.watch.lock()->total_down, 0u);
  EXPECT_EQ(state.watch.lock()->total_up, 0u);
}

TEST(GameWatch, FollowsTheGameProcessAndItsTrace) {
  testing::WatchFixture fixture;
  NetWatchState& state = *fixture.state;
  // Following no game when none was followed changes nothing: no trace starts and no file is
  // written.
  netgame_watch_pid(state, std::nullopt);
  EXPECT_EQ(fixture.trace->starts, 0);
  EXPECT_EQ(fixture.files->writes, 0);

  netgame_watch_pid(state, 42);
  state.watch.lock()->total_down = 500;
  // The loop may report the same process again and again; that must neither clear the totals nor
  // start a second trace.
  netgame_watch_pid(state, 42);
  EXPECT_EQ(state.watch.lock()->total_down, 500u);
  EXPECT_EQ(fixture.trace->starts, 1);

  netgame_watch_pid(state, 43);  // the running trace only changes its target
  EXPECT_EQ(fixture.trace->starts, 1);
  EXPECT_EQ(fixture.trace->watched_pids, std::vector<std::uint32_t>{43});
  EXPECT_EQ(state.watch.lock()->total_down, 0u);

  // With this flag the trace outlives the game: it is pointed at process 0 instead of being
  // stopped. The flag is shared beyond this test, so it is put back before the checks.
  probe_flags().keep_trace = true;
  netgame_watch_pid(state, std::nullopt);
  probe_flags().keep_trace = false;
  EXPECT_EQ(fixture.trace->stops, 0);
  EXPECT_EQ(fixture.trace->watched_pids, (std::vector<std::uint32_t>{43, 0}));
  EXPECT_EQ(state.watch.lock()->up_src, "captura");

  // Stands for a trace that ended on its own; the state still holds it, so it is the running mark
  // that decides whether a new one is started.
  fixture.trace->running->store(false);
  netgame_watch_pid(state, 44);  // no running trace: a new one
  EXPECT_EQ(fixture.trace->starts, 2);
  // The flag is off again, so this end of the game does stop the trace, and the state lets go of
  // it.
  netgame_watch_pid(state, std::nullopt);
  EXPECT_EQ(fixture.trace->stops, 1);
  EXPECT_FALSE(fixture.trace->running->load());
  EXPECT_FALSE(state.trace.lock()->has_value());
}

}  // namespace
}  // namespace vq::network
