// The game's UDP datagrams as the raw socket hands them over: read in place, nothing allocated.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "network/net_watch_state.h"

namespace vq::network {

struct UdpDatagram {
  bool outgoing = false;
  std::uint16_t local_port = 0;
  std::uint32_t remote_address = 0;  // first octet in the high byte
  std::uint16_t remote_port = 0;
  std::size_t length = 0;  // the whole IPv4 datagram
};

// A UDP datagram to or from the local address (first octet high); nothing for anything else,
// including truncated ones.
std::optional<UdpDatagram> parse_udp_datagram(std::span<const std::uint8_t> bytes,
                                              std::uint32_t local_address);

std::string dotted_text(std::uint32_t address);

// Counts a datagram on one of the game's ports for its remote endpoint and the second's totals.
void count_game_datagram(WatchData& watch, const UdpDatagram& datagram);

}  // namespace vq::network
