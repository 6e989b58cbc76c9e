// What the match store reads of the live snapshot's `server` block, in one place, so that the block's
// shape can change without the readers changing. Every figure is absent when the block lacks it.
#pragma once

#include <cstdint>
#include <optional>

#include "base/json.h"

namespace vq::network {

struct ServerReading {
  base::Json ip;  // the game server's address text; null without a server
  std::optional<double> ping_last_ms;
  std::optional<double> ping_jitter_ms;
  std::optional<double> ping_loss_pct;
  base::Json city;                                   // as the geolocation gave it; null when unknown
  base::Json country;                                // the Spanish country name; null when unknown
  std::optional<std::uint64_t> download_last_bytes;  // TCP bytes the game received in the last second
};

// From a whole live snapshot (its `server` key) or null.
ServerReading server_reading(const base::Json& live_snapshot);

}  // namespace vq::network
