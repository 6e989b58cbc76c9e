/*
 * Wires the platform calls into the function objects and interfaces that the watcher's passes and
 * rounds take, then runs those passes on threads. Start-up goes from start_network through
 * make_net_watch, which fills a NetWatchState, to start_net_watch_threads, which gives the loops
 * shared ownership of that state. The loops alternate a pass or round with a pause, and rest
 * through probe_flags() while there is nothing to do. The state must be filled before the threads
 * start, because the loops use its functions without checking how far the set-up got.
 */
#include "network/net_machine.h"

#include <chrono>
#include <thread>

#include "base/clock.h"
#include "base/json_lookup.h"
#include "common/needed_thread.h"
#include "core/http_client.h"
#include "core/local_time.h"
#include "core/own_process.h"
#include "core/state_files.h"
#include "core/thread.h"
#include "network/download_tracking.h"
#include "network/geo_threads.h"
#include "network/local_clock.h"
#include "network/route_trace.h"
#include "network/server_detection.h"
#include "network/server_ping.h"
#include "network/traffic_capture.h"
#include "sys/icmp.h"
#include "sys/net_trace.h"
#include "sys/raw_capture.h"
#include "sys/reverse_name.h"
#include "sys/udp_owners.h"

namespace vq::network {
namespace {

void sleep_secs(double secs) {
  if (secs > 0) std::this_thread::sleep_for(std::chrono::duration<double>(secs));
}

using base::monotonic_secs;

// Counters are taken by exchanging them with 0, so a byte counted between two takes appears in
// exactly one of them. The exchanges are separate, however: an event that lands between them can
// have its bytes in one take and its packet in the next.
TraceControl machine_trace_control() {
  TraceControl control;
  control.start = [](std::uint32_t pid) {
    sys::NetTraceStart started = sys::net_trace_start(pid);
    return TraceHandle{std::move(started.error), std::move(started.running)};
  };
  control.stop = [] { sys::net_trace_stop(); };
  control.watch_pid = [](std::uint32_t pid) { sys::net_trace_totals().watched_pid.store(pid); };
  control.take_udp = [] {
    sys::NetTraceTotals& totals = sys::net_trace_totals();
    return UdpTraceCounts{totals.udp_bytes[0].exchange(0), totals.udp_bytes[1].exchange(0),
                          totals.udp_packets[0].exchange(0), totals.udp_packets[1].exchange(0)};
  };
  control.take_tcp = [] {
    sys::NetTraceTotals& totals = sys::net_trace_totals();
    TcpTraceCounts counts;
    counts.bytes_in = totals.tcp_recv_bytes.exchange(0);
    (void)totals.tcp_send_bytes.exchange(0);
    // The table is swapped for an empty one while its lock is held, and the lock goes at the end
    // of this statement. Copying the entries into the vector then does not hold up whoever fills
    // the table.
    std::map<std::string, std::uint64_t> table = std::exchange(*totals.tcp_recv_by_addr.lock(), {});
    counts.hosts.assign(table.begin(), table.end());
    return counts;
  };
  return control;
}

StateFiles machine_state_files() {
  StateFiles files;
  files.read_json = [](const std::filesystem::path& file) { return core::read_json_file(file); };
  // The result of write_file_atomic is inverted: replace_text gives true when that call returns
  // something that tests false.
  files.replace_text = [](const std::filesystem::path& file, std::string_view text) {
    return !core::write_file_atomic(file, text);
  };
  return files;
}

GetJsonFn geo_service_get() {
  return [](const std::string& url) {
    return core::http_get_json(url, {{"User-Agent", "VQControl"}, {"Accept", "application/json"}});
  };
}

// The returned function keeps a reference to the handle, not a copy, so the handle must outlive
// it. The loops ensure this by declaring the handle first in the same scope.
EchoFn echo_of(const sys::IcmpHandle& icmp) {
  return [&icmp](const std::string& host, std::uint32_t timeout_ms) {
    return sys::icmp_ping(icmp, host, timeout_ms);
  };
}

HopFn hop_of(const sys::IcmpHandle& icmp) {
  return [&icmp](const std::string& host, std::uint8_t ttl,
                 std::uint32_t timeout_ms) -> std::optional<HopAnswer> {
    std::optional<sys::HopResult> hop = sys::icmp_trace_hop(icmp, host, ttl, timeout_ms);
    if (!hop) return std::nullopt;
    return HopAnswer{std::move(hop->addr), hop->rtt_ms, hop->reached};
  };
}

// Inside this class the plain names sleep_secs and monotonic_secs find the members, so the calls
// to the free functions are qualified. Without the qualifier each member would call itself without
// end.
class MachineCaptureIo final : public CaptureIo {
 public:
  std::optional<std::string> local_address() override { return sys::local_ipv4(); }
  std::optional<std::string> open(const std::string& local) override { return capture_.open(local); }
  int receive(std::span<std::uint8_t> buffer) override { return capture_.receive(buffer); }
  void close() override { capture_.close(); }
  double monotonic_secs() override { return base::monotonic_secs(); }
  void sleep_secs(double secs) override { network::sleep_secs(secs); }
  bool elevated() override { return core::has_admin_rights(); }

 private:
  sys::RawCapture capture_;
};

// Longest rests of a watcher thread with nothing to watch: a change wakes it sooner.
constexpr double kLongestRestSecs = 60;

// The lock lasts only for this expression, so the answer can be outdated as soon as it is
// returned; it decides about resting and nothing more.
bool follows_no_game(NetWatchState& state) { return !state.watch.lock()->game_pid.has_value(); }

// The capture object and the buffer live outside the loop, so an open capture carries over from
// one pass to the next. A rest ends after 60 seconds even if the condition still holds, so the
// pass must also cope with no game or with probes paused.
[[noreturn]] void packet_sniffer_loop(SharedNetWatch state) {
  MachineCaptureIo io;
  std::vector<std::uint8_t> buffer(kCaptureBuffer);
  for (;;) {
    probe_flags().rest_while(
        [&state] { return follows_no_game(*state) || probe_flags().net_probe_pause.load(); },
        kLongestRestSecs);
    packet_sniffer_pass(*state, io, buffer);
  }
}

[[noreturn]] void udp_ports_loop(SharedNetWatch state) {
  for (;;) {
    // The pass itself returns how many seconds to wait before the next one; zero or less means no
    // wait. The first pass runs before any rest, whether or not a game is followed.
    sleep_secs(udp_ports_pass(*state, sys::udp_ports_of_process));
    probe_flags().rest_while([&state] { return follows_no_game(*state); }, kLongestRestSecs);
  }
}

// Both fields are read under one hold of the lock, so they belong to the same moment. A capture
// still marked as on counts as work even without a game, which keeps the detection passes coming
// until the mark is cleared.
bool nothing_to_detect(NetWatchState& state) {
  const auto watch = state.watch.lock();
  return !watch->game_pid && !watch->capturing;
}

[[noreturn]] void server_detect_loop(SharedNetWatch state) {
  for (;;) {
    sleep_secs(1);
    const bool idle_pass = nothing_to_detect(*state);
    server_detect_pass(*state, base::now_unix_secs());
    // A pass with no game and no capture only said so; the next ones would say it again. One that
    // began with a game runs again first, to say the game is gone if it went meanwhile.
    if (idle_pass) probe_flags().rest_while([&state] { return nothing_to_detect(*state); }, kLongestRestSecs);
  }
}

// Without an ICMP handle the thread marks the state and ends for good. The mark is what the
// snapshot shows as unavailable and what makes request_route_refresh refuse, so it must be set
// before returning.
void server_ping_loop(SharedNetWatch state) {
  const sys::IcmpHandle icmp = sys::open_icmp();
  if (!icmp) {
    state->watch.lock()->icmp_unavailable = true;
    return;
  }
  // The memory is kept across rounds and also decides, through server_ping_idle, whether the loop
  // may rest. It belongs to this thread alone and needs no lock.
  PingLoopMemory memory;
  const EchoFn echo = echo_of(icmp);
  const HopFn hop = hop_of(icmp);
  for (;;) {
    sleep_secs(server_ping_round(*state, memory, echo, hop, monotonic_secs));
    probe_flags().rest_while([&] { return server_ping_idle(*state, memory); }, kLongestRestSecs);
  }
}

void route_trace_loop(SharedNetWatch state) {
  const sys::IcmpHandle icmp = sys::open_icmp();
  if (!icmp) {
    state->watch.lock()->icmp_unavailable = true;
    return;
  }
  RouteLoopMemory memory;
  const HopFn hop = hop_of(icmp);
  for (;;) {
    // Rounds are timed with Unix time here, while the ping loop passes the monotonic clock; the
    // two are not interchangeable.
    sleep_secs(route_trace_round(*state, memory, hop, base::now_unix_secs));
    probe_flags().rest_while([&] { return route_trace_idle(*state, memory); }, kLongestRestSecs);
  }
}

[[noreturn]] void download_trace_loop(SharedNetWatch state) {
  for (;;) {
    sleep_secs(1);
    download_trace_pass(*state);
    probe_flags().rest_while([&state] { return nothing_to_drain(*state); }, kLongestRestSecs);
  }
}

// A watcher without its threads would show a connection that is never measured.
void start_or_stop(const std::string& name, std::function<void()> body) {
  common::start_needed_thread(name, std::move(body));
}

}  // namespace

SharedNetWatch make_net_watch(const NetworkSettings& settings, const std::filesystem::path& data_dir) {
  auto state = std::make_shared<NetWatchState>();
  state->files = machine_state_files();
  // The cache is loaded before a thread can see the state. A file that is missing, unreadable or
  // not a JSON object leaves the entries as they were constructed.
  state->geo_cache.file = data_dir / kGeoCacheFile;
  if (std::optional<base::Json> cached = core::read_json_file(state->geo_cache.file);
      cached && cached->is_object())
    *state->geo_cache.entries.lock() = std::move(*cached);
  state->geo_cache.enabled = settings.server_geoip;
  state->geo_cache.primary_url = settings.geoip_url;
  state->geo_cache.fallback_url = settings.geoip_fallback_url;
  state->geo_cache.get_json = geo_service_get();
  // This copies the functions set above, so state->files has to be filled first; otherwise the
  // cache would hold empty functions.
  state->geo_cache.files = state->files;
  state->data_path = data_dir;
  state->trace_control = machine_trace_control();
  // The state owns locate_server, so a shared pointer captured in it would form a cycle and the
  // state could never be freed. The look-up thread takes shared ownership only while it works, and
  // does nothing if the state is already gone.
  std::weak_ptr<NetWatchState> weak = state;
  state->locate_server = [weak](const std::string& address) {
    core::start_detached_thread("server_geo_thread", [weak, address] {
      if (const SharedNetWatch held = weak.lock())
        server_geo_thread(*held, address, sys::reverse_name, base::now_unix_secs());
    });
  };
  set_local_time_format(core::format_local_time);
  return state;
}

void start_net_watch_threads(const SharedNetWatch& state) {
  // Each thread body holds its own shared pointer, so the state outlives the caller's copy for as
  // long as a loop runs.
  start_or_stop("packet_sniffer_loop", [state] { packet_sniffer_loop(state); });
  start_or_stop("udp_ports_loop", [state] { udp_ports_loop(state); });
  start_or_stop("server_detect_loop", [state] { server_detect_loop(state); });
  start_or_stop("server_ping_loop", [state] { server_ping_loop(state); });
  start_or_stop("route_trace_loop", [state] { route_trace_loop(state); });
  start_or_stop("download_trace_loop", [state] { download_trace_loop(state); });
  if (state->geo_cache.enabled)
    start_or_stop("own_geo_thread", [state] { own_geo_thread(*state, base::now_unix_secs()); });
}

// Returns without waiting for the thread to open ICMP, so `unavailable` may still be false just
// after the call and turn true later. The thread shares ownership of the monitor, so dropping the
// returned pointer does not stop it.
SharedPingMonitor start_ping_monitor(const std::string& host) {
  auto monitor = std::make_shared<PingMonitor>(host);
  start_or_stop("ping_monitor_thread", [monitor] {
    const sys::IcmpHandle icmp = sys::open_icmp();
    if (!icmp) {
      monitor->unavailable = true;
      return;
    }
    const EchoFn echo = echo_of(icmp);
    for (;;) {
      sleep_secs(ping_monitor_round(*monitor, echo, monotonic_secs));
      probe_flags().rest_while(
          [&monitor] { return !monitor->enabled.load() || probe_flags().net_probe_pause.load(); },
          kLongestRestSecs);
    }
  });
  return monitor;
}

void start_network(const base::Json& config, const std::filesystem::path& data_dir) {
  const NetworkSettings settings = network_settings(config);
  publish_internet_monitor(start_ping_monitor(settings.ping_target));
  SharedNetWatch state = make_net_watch(settings, data_dir);
  // The flag is stored before the state is published, because request_route_refresh reads it to
  // know whether anyone would serve a request. With the watcher off the state is still published,
  // only without threads.
  state->server_watch = settings.server_watch;
  if (settings.server_watch) start_net_watch_threads(state);
  publish_net_watch(std::move(state));
}

// Does nothing when the gateway is missing, not text or empty, or when a monitor is already
// published, so repeated analyses do not start more threads.
void ensure_gateway_monitor(const base::Json& info) {
  const std::optional<std::string_view> gateway = base::json_text(base::json_member(info, "gateway"));
  if (!gateway || gateway->empty() || gateway_monitor()) return;
  SharedPingMonitor monitor = start_ping_monitor(std::string(*gateway));
  const SharedPingMonitor inet = internet_monitor();
  // Without an Internet monitor the switch is off. The thread is already running and may be
  // resting on the earlier value, so changed() below has to follow this store; otherwise the new
  // value could go unnoticed for up to 60 seconds.
  monitor->enabled.store(inet && inet->enabled.load());
  publish_gateway_monitor(std::move(monitor));
  probe_flags().changed();
}

NettestIo machine_nettest_io(const NetworkSettings& settings) {
  NettestIo io;
  io.service_url = settings.speedtest_url;
  io.fallback_url = settings.speedtest_fallback_url;
  io.ping_host = settings.speedtest_ping_host;
  io.transfer = [](const TransferRequest& request) -> TransferOutcome {
    core::HttpHeaders headers(request.headers.begin(), request.headers.end());
    std::optional<std::string_view> body;
    // The body is a view into the request, not a copy, so it is valid only while the request
    // lives, which covers the call below.
    if (request.body) body = *request.body;
    core::ChunkSink sink;
    if (request.sink) sink = request.sink;
    base::Result<core::HttpResponse> reply =
        core::http_request(request.method, request.url, headers, body, request.timeout_ms, sink);
    // Only a request that brought no response gives an error. Any response gives its status,
    // whatever the number, and judging it is left to the caller.
    if (!reply) return reply.error();
    return reply->status;
  };
  // The handle is shared with the returned function because this scope ends before the first echo;
  // the last copy of the function closes over its last owner. An empty function means that ICMP
  // could not be opened, and calling it would throw, so test it first.
  io.open_echo = []() -> EchoFn {
    auto icmp = std::make_shared<sys::IcmpHandle>(sys::open_icmp());
    if (!*icmp) return EchoFn();
    return [icmp](const std::string& host, std::uint32_t timeout_ms) {
      return sys::icmp_ping(*icmp, host, timeout_ms);
    };
  };
  io.start_thread = [](std::function<void()> body) {
    return core::start_detached_thread("nettest_thread", std::move(body));
  };
  io.start_joined = [](std::function<void()> body) {
    return core::try_start_thread("nettest_phase", std::move(body));
  };
  return io;
}

}  // namespace vq::network
