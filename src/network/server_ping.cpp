/*
 * Sends at most one ping a round, to the server or to a router on the way, and adds the result to
 * the visit's samples. A new server starts in mode "direct"; when it does not answer,
 * find_ping_hop moves it to "hop", or to "none", where nothing is sent. Probes run without the
 * watcher lock, so each result is stored only if the server is still the same.
 */
#include "network/server_ping.h"

#include <algorithm>

#include "network/public_ipv4.h"

namespace vq::network {
namespace {

constexpr std::uint32_t kPingTimeoutMs = 900;
constexpr std::uint32_t kHopTimeoutMs = 800;
constexpr int kFailuresBeforeHopSearch = 5;
constexpr int kMaxTtl = 30;
constexpr int kMissesThatEndSearch = 4;
constexpr double kRoundSecs = 1;
constexpr double kPausedSecs = 0.5;

// A probe answered after the watcher moved on belongs to no visit.
void push_for(NetWatchState& state, const Endpoint& server, std::optional<double> sample) {
  const auto watch = state.watch.lock();
  if (watch->has_server(server)) watch->ping_samples.push(sample);
}

bool has_answer(const SampleRing<std::optional<double>, 120>& ring) {
  return std::any_of(ring.begin(), ring.end(), [](const std::optional<double>& s) { return s.has_value(); });
}

// Returns false when the hop search ran: that round has no sleep.
bool direct_round(NetWatchState& state, PingLoopMemory& memory, const EchoFn& echo, const HopFn& hop,
                  const std::string& address) {
  const std::optional<double> rtt = echo(address, kPingTimeoutMs);
  if (rtt) {
    push_for(state, *memory.server, rtt);
    return true;
  }
  // Failures add up over the visit; an answer does not reset them.
  ++memory.failures;
  {
    const auto watch = state.watch.lock();
    if (!watch->has_server(*memory.server)) return true;
    // The search needs five failures and no answer among the kept samples. A server that never
    // answers is searched on its fifth failure; one that did answer is searched only after that
    // answer has left the ring of 120.
    if (has_answer(watch->ping_samples) || memory.failures < kFailuresBeforeHopSearch) {
      watch->ping_samples.push(std::nullopt);
      return true;
    }
  }
  // The lock above has been released: the search may send 30 probes of 800 ms each, up to 24 s in
  // which the watcher would otherwise be blocked.
  std::optional<base::Json> found = find_ping_hop(hop, address);
  const auto watch = state.watch.lock();
  // The search takes many seconds; a server that changed meanwhile is not the one searched for.
  if (!watch->has_server(*memory.server)) return false;
  watch->ping_mode = found ? "hop" : "none";
  watch->ping_hop = std::move(found);
  // The server's lost pings would otherwise count as losses of the router.
  watch->ping_samples.clear();
  return false;
}

void hop_round(NetWatchState& state, const Endpoint& server, const EchoFn& echo) {
  // The address is copied and the lock released at the end of this statement, before the echo
  // waits.
  std::optional<std::string> target = hop_ip(state.watch.lock()->ping_hop);
  if (!target) return;
  push_for(state, server, echo(*target, kPingTimeoutMs));
}

}  // namespace

std::optional<std::string> hop_ip(const std::optional<base::Json>& hop) {
  if (!hop || !hop->is_object()) return std::nullopt;
  const auto found = hop->find("ip");
  if (found == hop->end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<base::Json> find_ping_hop(const HopFn& hop, const std::string& address) {
  std::optional<base::Json> best;
  int misses = 0;
  int last_answer = 0;
  for (int ttl = 1; ttl <= kMaxTtl; ++ttl) {
    const std::optional<HopAnswer> answer = hop(address, static_cast<std::uint8_t>(ttl), kHopTimeoutMs);
    if (!answer) {
      // Silence ends the search only once a public router is known, so a path with a silent start
      // is followed up to the last TTL.
      if (++misses >= kMissesThatEndSearch && best) break;
      continue;
    }
    if (answer->reached) {
      return base::Json{{"ip", answer->address}, {"n", ttl}, {"total_hops", ttl}, {"reached", true}};
    }
    misses = 0;
    // Private routers count here but cannot become the target. With a public answer at 6, a
    // private one at 7 and silence from 8 to 11, the result has n 6 and total_hops 7.
    last_answer = ttl;
    if (is_public_ipv4(answer->address))
      best = base::Json{{"ip", answer->address}, {"n", ttl}, {"rtt", base::json_number(answer->rtt_ms)}};
  }
  if (!best) return std::nullopt;
  (*best)["total_hops"] = last_answer;
  (*best)["reached"] = false;
  return best;
}

bool server_ping_idle(NetWatchState& state, const PingLoopMemory& memory) {
  if (memory.server) return false;
  const auto watch = state.watch.lock();
  return !watch->game_pid && !watch->server;
}

double server_ping_round(NetWatchState& state, PingLoopMemory& memory, const EchoFn& echo, const HopFn& hop,
                         const std::function<double()>& monotonic_secs) {
  std::optional<Endpoint> server;
  {
    const auto watch = state.watch.lock();
    if (watch->server) server = Endpoint{*watch->server, watch->server_port};
  }
  if (!server) {
    // Forgetting the server makes it count as new when it returns, which sets the mode to "direct"
    // again.
    memory = PingLoopMemory{};
    return kRoundSecs;
  }
  if (memory.server != server) {
    memory.server = server;
    memory.failures = 0;
    state.watch.lock()->ping_mode = "direct";
  }
  // No sample is pushed during a pause, so it does not show up as loss.
  if (probe_flags().net_probe_pause.load()) return kPausedSecs;

  const double start = monotonic_secs();
  const std::optional<std::string> mode = state.watch.lock()->ping_mode;
  if (mode == "direct") {
    if (!direct_round(state, memory, echo, hop, server->address)) return 0;
  } else if (mode == "hop") {
    hop_round(state, *server, echo);
  }
  // The time spent on the probe is taken off the second: a ping that times out after 0.9 s leaves
  // a sleep of 0.1 s.
  return std::max(0.0, kRoundSecs - (monotonic_secs() - start));
}

}  // namespace vq::network
