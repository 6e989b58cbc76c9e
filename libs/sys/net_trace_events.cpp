/*
 * Turns the raw data of network events into running totals. An event counts only if its id is in
 * the table, it carries at least 8 bytes and its process id is the watched one; its size then goes
 * to the TCP or UDP counters, and for received TCP also to a map by remote address. The counters
 * are atomics and the map has its own lock, so another thread may drain them during counting, but
 * together they are no single consistent snapshot.
 */
#include <algorithm>
#include <cstring>
#include <optional>

#include "sys/icmp.h"
#include "sys/net_trace.h"

namespace vq::sys {
namespace {

// An IP header of 20 or 40 bytes plus 8 for UDP. A 100-byte payload over IPv4 thus adds 128 to
// udp_bytes.
constexpr std::uint64_t kIpv4UdpHeaders = 28;
constexpr std::uint64_t kIpv6UdpHeaders = 48;
// Process id and size take 4 bytes each; the two IPv4 addresses follow at offsets 8 and 12, which
// makes 16.
constexpr std::size_t kMinimumEventData = 8;
constexpr std::size_t kAddressEventData = 16;
constexpr std::uint16_t kTcpIpv4Received = 11;

enum class Effect { tcp_sent, tcp_received, udp_sent, udp_received };

struct CountedEvent {
  std::uint16_t id;
  Effect effect;
  std::uint64_t headers;  // added to each datagram's payload
};

constexpr std::array kCountedEvents{
    CountedEvent{10, Effect::tcp_sent, 0},
    CountedEvent{26, Effect::tcp_sent, 0},
    CountedEvent{11, Effect::tcp_received, 0},
    CountedEvent{27, Effect::tcp_received, 0},
    CountedEvent{42, Effect::udp_sent, kIpv4UdpHeaders},
    CountedEvent{58, Effect::udp_sent, kIpv6UdpHeaders},
    CountedEvent{43, Effect::udp_received, kIpv4UdpHeaders},
    CountedEvent{59, Effect::udp_received, kIpv6UdpHeaders},
};

// The caller must have checked that offset + 4 lies within the data. memcpy is used because event
// data need not be aligned.
std::uint32_t u32_at(std::span<const std::uint8_t> data, std::size_t offset) {
  std::uint32_t value = 0;
  std::memcpy(&value, data.data() + offset, sizeof(value));
  return value;
}

std::string remote_address_key(std::uint16_t event_id, std::span<const std::uint8_t> data) {
  if (event_id != kTcpIpv4Received || data.size() < kAddressEventData) return "IPv6";
  const std::uint32_t destination = u32_at(data, 8);
  const std::uint32_t source = u32_at(data, 12);
  // The private end is taken to be this machine: a destination in 192.168/16 makes the source the
  // remote end. When both are private, the source is used.
  return dotted_ipv4(is_private_ipv4(destination) ? source : destination);
}

void add_to_address(NetTraceTotals& totals, std::string key, std::uint64_t size) {
  // Once 64 addresses are held, new ones are dropped while known ones keep growing, so the map's
  // sum can fall short of tcp_recv_bytes.
  auto map = totals.tcp_recv_by_addr.lock();
  const auto it = map->find(key);
  if (it != map->end()) {
    it->second += size;
  } else if (map->size() < kMaxTraceAddresses) {
    map->emplace(std::move(key), size);
  }
}

}  // namespace

bool is_private_ipv4(std::uint32_t address) {
  // In network byte order on a little-endian machine the first octet is the lowest byte: 172.20/16
  // gives first 172 and second 20, which is private.
  const auto first = static_cast<std::uint8_t>(address);
  const auto second = static_cast<std::uint8_t>(address >> 8);
  switch (first) {
    case 0:
    case 10:
    case 127:
      return true;
    case 100:
      return second >= 64 && second <= 127;
    case 169:
      return second == 254;
    case 172:
      return second >= 16 && second <= 31;
    case 192:
      return second == 168;
    default:
      return false;
  }
}

void count_net_event(NetTraceTotals& totals, std::uint16_t event_id,
                     std::span<const std::uint8_t> user_data) {
  const auto event = std::find_if(kCountedEvents.begin(), kCountedEvents.end(),
                                  [event_id](const CountedEvent& counted) { return counted.id == event_id; });
  if (event == kCountedEvents.end() || user_data.size() < kMinimumEventData) return;
  if (u32_at(user_data, 0) != totals.watched_pid.load()) return;
  const std::uint64_t size = u32_at(user_data, 4);

  switch (event->effect) {
    case Effect::tcp_sent:
      totals.tcp_send_bytes += size;
      break;
    case Effect::tcp_received:
      totals.tcp_recv_bytes += size;
      add_to_address(totals, remote_address_key(event_id, user_data), size);
      break;
    case Effect::udp_sent:
      totals.udp_bytes[1] += size + event->headers;
      totals.udp_packets[1] += 1;
      break;
    case Effect::udp_received:
      totals.udp_bytes[0] += size + event->headers;
      totals.udp_packets[0] += 1;
      break;
  }
}

NetTraceTotals& net_trace_totals() {
  // A function-local static is initialised once, even when two threads arrive together.
  static NetTraceTotals totals;
  return totals;
}

}  // namespace vq::sys
