// A raw IPv4 socket in receive-all mode on one local address: every datagram the machine sends or
// receives there, headers included. It needs administrator rights.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vq::sys {

class RawCapture {
 public:
  RawCapture() = default;
  RawCapture(const RawCapture&) = delete;
  RawCapture& operator=(const RawCapture&) = delete;
  ~RawCapture();

  // Opens on the dotted local address with a 1 s receive time-out. Nothing on success; else
  // "socket N", "bind N" or "SIO_RCVALL N (requiere administrador)" with the Winsock code.
  std::optional<std::string> open(std::string_view local_address);
  // One datagram into the buffer; 0 or less on the time-out or an error.
  int receive(std::span<std::uint8_t> buffer);
  // Switches receive-all off and closes the socket.
  void close();

 private:
  std::uintptr_t socket_ = ~std::uintptr_t{0};
};

}  // namespace vq::sys
