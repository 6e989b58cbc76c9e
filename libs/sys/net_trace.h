// The game's own network traffic without capturing packets: a real-time kernel network trace whose
// events of one watched process add up into process-wide totals, which the server watcher drains
// by exchanging each counter with 0 and taking the whole address map.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "base/guarded.h"

namespace vq::sys {

inline constexpr std::size_t kMaxTraceAddresses = 64;

struct NetTraceTotals {
  std::atomic<std::uint32_t> watched_pid{0};
  std::atomic<std::uint64_t> tcp_send_bytes{0};
  std::atomic<std::uint64_t> tcp_recv_bytes{0};
  std::array<std::atomic<std::uint64_t>, 2> udp_bytes{};    // [0] received, [1] sent, with headers
  std::array<std::atomic<std::uint64_t>, 2> udp_packets{};  // [0] received, [1] sent
  // Received TCP bytes by remote address ("a.b.c.d" or "IPv6"), at most 64 addresses.
  base::Guarded<std::map<std::string, std::uint64_t>> tcp_recv_by_addr;
};

// The one instance of the process, created on first use.
NetTraceTotals& net_trace_totals();

struct NetTraceStart {
  std::string error;                           // empty when the session runs
  std::shared_ptr<std::atomic<bool>> running;  // true while this start's consumer thread runs
};

// Watches the process (also when the rest fails), ends a session of the same name left behind,
// starts the trace and its consumer thread.
NetTraceStart net_trace_start(std::uint32_t pid);

// Ends the session if it exists; the outcome is ignored.
void net_trace_stop();

// Adds one event of the network provider: its id and its user data.
void count_net_event(NetTraceTotals& totals, std::uint16_t event_id, std::span<const std::uint8_t> user_data);

// 0/8, 10/8, 127/8, 100.64/10, 169.254/16, 172.16/12 and 192.168/16; the address in network byte order.
bool is_private_ipv4(std::uint32_t address);

}  // namespace vq::sys
