/*
 * Reads raw IPv4 bytes into a datagram seen from this PC, then adds it to the game's counts.
 * Parsing settles which end is local, and counting relies on that to match the local port and to
 * key the remote endpoint.
 */
#include "network/udp_datagram.h"

#include <fmt/format.h>

#include <algorithm>

namespace vq::network {
namespace {

constexpr std::size_t kLeastDatagram = 28;  // IPv4 header without options and the UDP header
constexpr std::uint8_t kUdpProtocol = 17;
constexpr std::size_t kUdpHeader = 8;
constexpr std::size_t kProtocolByte = 9;
constexpr std::size_t kSourceAddress = 12;
constexpr std::size_t kDestinationAddress = 16;

std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

}  // namespace

// The low half of the first byte is the header length in 4-byte words: 0x45 gives 20, so the ports
// are at 20 and 22, while 0x46 gives 24 and needs at least 32 bytes.
std::optional<UdpDatagram> parse_udp_datagram(std::span<const std::uint8_t> bytes,
                                              std::uint32_t local_address) {
  // The size test must stay first, since it guards the reads of bytes 0 and 9.
  if (bytes.size() < kLeastDatagram || bytes[kProtocolByte] != kUdpProtocol || bytes[0] >> 4 != 4)
    return std::nullopt;
  const std::size_t header = std::size_t{4} * (bytes[0] & 0x0F);
  if (bytes.size() < header + kUdpHeader) return std::nullopt;
  const std::uint32_t source = read_u32(bytes, kSourceAddress);
  const std::uint32_t destination = read_u32(bytes, kDestinationAddress);
  const std::uint16_t source_port = read_u16(bytes, header);
  const std::uint16_t destination_port = read_u16(bytes, header + 2);
  // The source is compared first, so a datagram the PC sends to its own address is outgoing.
  if (source == local_address)
    return UdpDatagram{true, source_port, destination, destination_port, bytes.size()};
  if (destination == local_address)
    return UdpDatagram{false, destination_port, source, source_port, bytes.size()};
  return std::nullopt;
}

// 0xC0A80001 becomes 192.168.0.1.
std::string dotted_text(std::uint32_t address) {
  return fmt::format("{}.{}.{}.{}", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                     address & 0xFF);
}

// Works on the bare WatchData, so the caller holds the lock for the whole call. The port test
// comes first, which spares other programs' datagrams the address text and the endpoint look-up.
void count_game_datagram(WatchData& watch, const UdpDatagram& datagram) {
  if (std::find(watch.game_ports.begin(), watch.game_ports.end(), datagram.local_port) ==
      watch.game_ports.end())
    return;
  EndpointCounts& counts =
      watch.endpoint_counts[Endpoint{dotted_text(datagram.remote_address), datagram.remote_port}];
  // Headers are included: 100 bytes of payload under a 20-byte IPv4 header count as 128.
  const std::uint64_t length = datagram.length;
  counts.bytes += length;
  if (datagram.outgoing) {
    ++counts.packets_out;
    watch.second_totals.bytes_out += length;
    ++watch.second_totals.packets_out;
  } else {
    ++counts.packets_in;
    watch.second_totals.bytes_in += length;
    ++watch.second_totals.packets_in;
  }
}

}  // namespace vq::network
