// The game server the player is on, as network diagnostics tells the tick. The match tracking reads
// it in the shape of the live snapshot's `server` part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

namespace vq::matches {

struct GameServerNow {
  std::string address;  // the server's IP address
  std::uint16_t port = 0;
  std::optional<double> ping_ms;  // the last echo
  std::optional<double> jitter_ms;
  std::optional<double> loss_percent;
  std::string city;  // empty when not located
  std::string country;
  std::optional<std::uint64_t> received_last_second;  // bytes from the server in the last second
};

// {server: {ip, port, ping: {last, jitter, loss}, geo: {city, country}}, dl: {last_b}}.
base::Json server_snapshot_part(const GameServerNow& server);

}  // namespace vq::matches
