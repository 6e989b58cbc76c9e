// The server watcher's one record: everything known about the game's connection, shared by the
// watcher threads, the engine and the routes. It is made once at start-up and lives until exit.
#pragma once

#include <atomic>
#include <compare>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/guarded.h"
#include "base/json.h"
#include "network/geo_cache.h"
#include "network/probes.h"
#include "network/sample_ring.h"

namespace vq::network {

inline constexpr std::string_view kWaitingForGame = "Esperando al juego…";
inline constexpr std::string_view kInMatch = "En partida";
inline constexpr std::string_view kInMenu = "En menú / sin partida (sin tráfico de juego)";
// The game runs but its traffic cannot be observed; `error` says why.
inline constexpr std::string_view kTrafficUnseen = "No se ve el tráfico del juego";
inline constexpr std::string_view kUpFromCapture = "captura";
inline constexpr std::string_view kUpFromTrace = "etw";
inline constexpr std::string_view kUpUnavailable = "no disponible";

struct TrafficSample {
  std::uint64_t bytes_in = 0;
  std::uint64_t bytes_out = 0;
  std::uint64_t packets_in = 0;
  std::uint64_t packets_out = 0;
};

struct EndpointCounts {
  std::uint64_t packets_in = 0;
  std::uint64_t packets_out = 0;
  std::uint64_t bytes = 0;  // both directions
};

struct Endpoint {
  std::string address;  // dotted IPv4
  std::uint16_t port = 0;
  auto operator<=>(const Endpoint&) const = default;
};

struct DirectionCounts {
  std::uint64_t packets_in = 0;
  std::uint64_t packets_out = 0;
};

// What the watcher lock guards.
struct WatchData {
  std::optional<double> server_since;
  std::optional<double> server_last_seen;
  std::vector<std::uint16_t> game_ports;
  SampleRing<std::optional<double>, 120> ping_samples;
  SampleRing<TrafficSample, 60> traffic_samples;
  SampleRing<DirectionCounts, 6> direction_samples;
  std::string up_src{kUpFromCapture};
  std::string status{kWaitingForGame};
  SampleRing<std::uint64_t, 60> dl_samples;
  std::optional<std::string> server;
  std::uint16_t server_port = 0;
  std::optional<std::string> ping_mode;
  std::optional<std::string> error;
  std::optional<Endpoint> route_server;
  base::Json server_geo = base::Json::object();
  std::optional<base::Json> self_geo;
  std::optional<base::Json> ping_hop;
  std::optional<base::Json> route;
  std::optional<std::uint32_t> game_pid;
  std::map<Endpoint, EndpointCounts> endpoint_counts;
  std::map<Endpoint, SampleRing<EndpointCounts, 10>> endpoint_samples;
  std::map<std::string, std::uint64_t> dl_hosts;
  TrafficSample second_totals;
  // What the game received and sent while it was measured: kept for its process when the engine
  // stops following it for a while (nobody watching) and comes back, given up for another process.
  std::uint64_t total_down = 0;
  std::uint64_t total_up = 0;
  std::optional<std::uint32_t> totals_pid;  // the process the totals belong to
  std::uint64_t dl_session_bytes = 0;
  std::uint64_t dl_peak = 0;
  bool capturing = false;
  bool etw_mode = false;
  bool route_busy = false;
  bool icmp_unavailable = false;  // no ICMP handle could be opened: no server ping and no route ever

  bool has_server(const Endpoint& endpoint) const {
    return server && *server == endpoint.address && server_port == endpoint.port;
  }
};

// The handle of a started kernel network trace.
struct TraceHandle {
  std::string error;                           // empty when the trace started
  std::shared_ptr<std::atomic<bool>> running;  // true while its events are delivered

  bool runs() const { return running && running->load(); }
};

struct UdpTraceCounts {
  std::uint64_t bytes_in = 0;
  std::uint64_t bytes_out = 0;
  std::uint64_t packets_in = 0;
  std::uint64_t packets_out = 0;
};

struct TcpTraceCounts {
  std::uint64_t bytes_in = 0;
  std::vector<std::pair<std::string, std::uint64_t>> hosts;  // bytes received per address, table order
};

// The kernel network trace as the watcher drives it; every counter is taken by exchanging it with 0.
struct TraceControl {
  std::function<TraceHandle(std::uint32_t pid)> start;
  std::function<void()> stop;
  std::function<void(std::uint32_t pid)> watch_pid;
  std::function<UdpTraceCounts()> take_udp;
  std::function<TcpTraceCounts()> take_tcp;
};

struct NetWatchState {
  GeoCache geo_cache;
  std::filesystem::path data_path;
  bool server_watch = true;  // the watcher threads run
  base::Guarded<WatchData> watch;
  // Taken only while the watcher lock is held or not at all, never the other way about.
  base::Guarded<std::optional<TraceHandle>> trace;
  std::atomic<bool> route_refresh{false};

  TraceControl trace_control;
  StateFiles files;
  // Starts the look-up of a new server's place, on a thread of its own in the program.
  std::function<void(const std::string& address)> locate_server;
};

using SharedNetWatch = std::shared_ptr<NetWatchState>;

// The engine's process-wide flags that the watcher obeys.
struct ProbeFlags {
  std::atomic<bool> net_probe_pause{false};  // send no probe of our own
  std::atomic<bool> keep_trace{false};       // the trace runs ahead of the game

  // Wakes the threads resting in rest_while: a flag, a monitor's switch or the followed game changed.
  void changed();
  // Waits while `idle` holds, at most `longest` seconds, instead of looking again and again: a watcher
  // with nothing to watch costs nothing then. Whoever makes `idle` false calls changed().
  void rest_while(const std::function<bool()>& idle, double longest);

 private:
  std::mutex rest_lock_;
  std::condition_variable rest_changed_;
};
ProbeFlags& probe_flags();

// The engine's call on every tick with the game's pid, or none without a game.
void netgame_watch_pid(NetWatchState& state, std::optional<std::uint32_t> game);

}  // namespace vq::network
