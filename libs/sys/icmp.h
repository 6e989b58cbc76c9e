// ICMP echoes (a ping, one step of a route trace) and the local address of outgoing traffic.
// Failure is only ever an absent result; the functions keep no state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/unique_handle.h"

namespace vq::sys {

namespace handle_closers {
// An ICMP handle of IcmpCreateFile: IcmpCloseHandle.
struct Icmp {
  static bool valid(void* handle) noexcept;
  static void close(void* handle) noexcept;
};
}  // namespace handle_closers
using IcmpHandle = core::UniqueResource<handle_closers::Icmp>;

// Invalid when the system gives none.
IcmpHandle open_icmp();

// The round-trip time in ms, at least 0.5. A host that is not a dotted IPv4 address is resolved
// by name to its first IPv4 address.
std::optional<double> icmp_ping(const IcmpHandle& icmp, std::string_view host, std::uint32_t timeout_ms);

struct HopResult {
  std::string addr;      // the answering node, dotted
  double rtt_ms = 0.5;   // at least 0.5
  bool reached = false;  // the destination itself answered
};

// One echo with a limited time-to-live; the host must be a dotted IPv4 address.
std::optional<HopResult> icmp_trace_hop(const IcmpHandle& icmp, std::string_view host, std::uint8_t ttl,
                                        std::uint32_t timeout_ms);

// The local IPv4 address the system would use for outgoing traffic, dotted.
std::optional<std::string> local_ipv4();

// A dotted IPv4 address of at most 15 characters, in network byte order.
std::optional<std::uint32_t> parse_dotted_ipv4(std::string_view host);

// The four octets of an address in network byte order, with dots.
std::string dotted_ipv4(std::uint32_t address);

// A reply time as reported: never below half a millisecond.
double reported_rtt(std::uint32_t rtt_ms);

}  // namespace vq::sys
