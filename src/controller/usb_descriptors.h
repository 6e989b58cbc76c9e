// What a USB hub's replies say about the devices on its ports: how many ports it has, and how often
// the device on a port asks to be polled, from its interrupt IN endpoints. Every reader takes bytes as
// they came back and copes with a reply that is short or garbled.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vq::controller {

// Ports probed when the hub's own count is missing or 0, and the most ever probed.
inline constexpr std::uint32_t kDefaultHubPorts = 16;
inline constexpr std::uint32_t kMaxHubPorts = 32;
inline constexpr std::uint32_t kMaxPipesPerPort = 32;

// The port count of a hub's node record.
std::uint32_t hub_port_count(std::optional<std::string_view> node_reply);

// The service period of one interrupt endpoint, in ms, at the port's speed (0 low, 1 full, above:
// high speed and faster); nothing for an interval of 0.
std::optional<double> endpoint_period_ms(std::uint8_t speed, std::uint8_t interval);

struct DeclaredRate {
  std::uint16_t vendor_id = 0;
  std::uint16_t product_id = 0;
  std::int64_t hz = 0;
};

// The rate a port's device declares through its fastest interrupt IN endpoint; nothing when no device
// is connected, it has no such endpoint, or the reply is too short to say.
std::optional<DeclaredRate> declared_rate(std::string_view connection_reply);

}  // namespace vq::controller
