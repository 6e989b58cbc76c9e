/*
 * Performs one request and reply over a fresh IPv4 socket, which the Socket destructor closes on
 * every return path. The connect runs non-blocking under select; the socket then returns to
 * blocking mode, so that the send can wait for buffer space and each receive can wait up to its
 * time-out. Winsock has to be ready before the Socket is constructed, which fixes the order at the
 * start of loopback_exchange.
 */
#include "sys/loopback_http.h"

#include <winsock2.h>
// winsock2.h before windows.h
#include <windows.h>

#include <algorithm>

#include "sys/socket_library.h"

namespace vq::sys {
namespace {

constexpr std::size_t kReceiveChunk = 64 * 1024;

class Socket {
 public:
  Socket() : handle_(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)) {}
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() {
    if (handle_ != INVALID_SOCKET) closesocket(handle_);
  }
  SOCKET get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_SOCKET; }

 private:
  SOCKET handle_;
};

bool set_blocking(SOCKET socket, bool blocking) {
  u_long mode = blocking ? 0 : 1;
  return ioctlsocket(socket, FIONBIO, &mode) == 0;
}

// A non-blocking connect, waited for with select, so a silent port costs at most the time-out.
bool connect_within(SOCKET socket, std::uint16_t port, int timeout_ms) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (!set_blocking(socket, false)) return false;
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(socket, &writable);
    fd_set failed;
    FD_ZERO(&failed);
    FD_SET(socket, &failed);
    // Whole seconds and the rest in microseconds: 1500 ms becomes {1, 500000}.
    timeval wait{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    // Winsock reports a refused connect in the except set, so watching only for writable would
    // wait out the full time. A result of 0 is the time-out.
    if (select(0, nullptr, &writable, &failed, &wait) <= 0 || FD_ISSET(socket, &failed)) return false;
    int error = 0;
    int length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0 ||
        error != 0) {
      return false;
    }
  }
  // Left non-blocking, recv would fail at once with WSAEWOULDBLOCK whenever no data had arrived
  // yet.
  return set_blocking(socket, true);
}

bool send_all(SOCKET socket, std::string_view bytes) {
  while (!bytes.empty()) {
    // One call may take only part of the bytes, so the rest is offered again.
    const int sent = ::send(socket, bytes.data(), static_cast<int>(bytes.size()), 0);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

}  // namespace

std::optional<std::string> loopback_exchange(std::uint16_t port, std::string_view request,
                                             const LoopbackLimits& limits) {
  if (!winsock_ready()) return std::nullopt;
  const Socket socket;
  if (!socket.valid() || !connect_within(socket.get(), port, limits.connect_timeout_ms)) return std::nullopt;
  const DWORD receive_timeout = static_cast<DWORD>(limits.receive_timeout_ms);
  if (setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&receive_timeout),
                 sizeof receive_timeout) != 0) {
    return std::nullopt;
  }
  if (!send_all(socket.get(), request)) return std::nullopt;

  std::string received;
  std::string chunk(kReceiveChunk, '\0');
  while (received.size() < limits.max_bytes) {
    // Limits the read to what the cap still allows, so the result never exceeds max_bytes: with 10
    // bytes left, 10 are asked for.
    const std::size_t room = std::min(chunk.size(), limits.max_bytes - received.size());
    const int got = ::recv(socket.get(), chunk.data(), static_cast<int>(room), 0);
    // 0 is an orderly close, a negative value an error or the time-out; all keep what has arrived.
    // The time-out starts anew with each recv, so it bounds a silence, not the whole exchange.
    if (got <= 0) break;
    received.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return received;
}

}  // namespace vq::sys
