// One plain TCP exchange with a server on this machine: connect to 127.0.0.1 with a bounded wait,
// send the request, and keep what arrives until the peer closes, a receive fails or the cap is met.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vq::sys {

struct LoopbackLimits {
  int connect_timeout_ms = 500;
  int receive_timeout_ms = 500;
  std::size_t max_bytes = 16U * 1024U * 1024U;
};

// The bytes received, also when a receive timed out part way; nothing when the connect or the send
// failed, or the receive time-out could not be set.
std::optional<std::string> loopback_exchange(std::uint16_t port, std::string_view request,
                                             const LoopbackLimits& limits = {});

}  // namespace vq::sys
