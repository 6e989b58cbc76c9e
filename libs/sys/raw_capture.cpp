#include "sys/raw_capture.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>
#include <windows.h>
// clang-format on

#include <fmt/format.h>

#include "sys/icmp.h"
#include "sys/socket_library.h"

namespace vq::sys {
namespace {

constexpr DWORD kReceiveTimeoutMs = 1000;
constexpr DWORD kReceiveAllOn = 1;   // RCVALL_ON
constexpr DWORD kReceiveAllOff = 0;  // RCVALL_OFF

bool switch_receive_all(SOCKET socket, DWORD mode) {
  DWORD returned = 0;
  return WSAIoctl(socket, SIO_RCVALL, &mode, sizeof(mode), nullptr, 0, &returned, nullptr, nullptr) == 0;
}

}  // namespace

RawCapture::~RawCapture() { close(); }

std::optional<std::string> RawCapture::open(std::string_view local_address) {
  close();
  (void)winsock_ready();
  const std::optional<std::uint32_t> address = parse_dotted_ipv4(local_address);
  if (!address) return std::string("sin red");
  const SOCKET raw = socket(AF_INET, SOCK_RAW, IPPROTO_IP);
  if (raw == INVALID_SOCKET) return fmt::format("socket {}", WSAGetLastError());
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = *address;
  if (bind(raw, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
    const int code = WSAGetLastError();
    switch_receive_all(raw, kReceiveAllOff);
    closesocket(raw);
    return fmt::format("bind {}", code);
  }
  const DWORD on = 1;
  setsockopt(raw, IPPROTO_IP, IP_HDRINCL, reinterpret_cast<const char*>(&on), sizeof(on));
  const DWORD timeout = kReceiveTimeoutMs;
  setsockopt(raw, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
  if (!switch_receive_all(raw, kReceiveAllOn)) {
    const int code = WSAGetLastError();
    switch_receive_all(raw, kReceiveAllOff);
    closesocket(raw);
    // Whether the rights are what is missing is the caller's to say: it knows whether they are held.
    return fmt::format("SIO_RCVALL {}", code);
  }
  socket_ = static_cast<std::uintptr_t>(raw);
  return std::nullopt;
}

int RawCapture::receive(std::span<std::uint8_t> buffer) {
  if (socket_ == static_cast<std::uintptr_t>(INVALID_SOCKET)) return -1;
  return recv(static_cast<SOCKET>(socket_), reinterpret_cast<char*>(buffer.data()),
              static_cast<int>(buffer.size()), 0);
}

void RawCapture::close() {
  if (socket_ == static_cast<std::uintptr_t>(INVALID_SOCKET)) return;
  const auto raw = static_cast<SOCKET>(socket_);
  switch_receive_all(raw, kReceiveAllOff);
  closesocket(raw);
  socket_ = static_cast<std::uintptr_t>(INVALID_SOCKET);
}

}  // namespace vq::sys
