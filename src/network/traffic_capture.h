// The two threads that feed the detection: the game's UDP ports, and its datagrams per endpoint.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "network/net_watch_state.h"

namespace vq::network {

// The capture socket and the clock, as the capture loop uses them.
class CaptureIo {
 public:
  virtual ~CaptureIo() = default;
  virtual std::optional<std::string> local_address() = 0;
  // Nothing when the socket opened; else the inner text of the failure.
  virtual std::optional<std::string> open(const std::string& local_address) = 0;
  // Bytes of one datagram; 0 or less for a time-out or an error.
  virtual int receive(std::span<std::uint8_t> buffer) = 0;
  virtual void close() = 0;
  virtual double monotonic_secs() = 0;
  virtual void sleep_secs(double secs) = 0;
  // The program runs with administrator rights, so a failed open is not for the want of them.
  virtual bool elevated() = 0;
};

inline constexpr std::size_t kCaptureBuffer = 65535;

// One pass of the capture loop: a wait without a game, a failed open, or one capture run of up to 15 s.
void packet_sniffer_pass(NetWatchState& state, CaptureIo& io, std::span<std::uint8_t> buffer);

// "No se pudo observar el tráfico de red (…). Requiere administrador.", or with administrator rights
// already held, a text that says so instead of asking for them.
std::string capture_error_text(std::string_view inner, bool elevated = false);

// One pass of the port loop, given the UDP table's owner look-up; returns the seconds to sleep.
double udp_ports_pass(NetWatchState& state,
                      const std::function<std::vector<std::uint16_t>(std::uint32_t pid)>& ports_of);

}  // namespace vq::network
