/*
 * Runs WSAStartup for version 2.2 once, even when several threads ask together, and keeps
 * repeating that first result.
 */
#include "sys/socket_library.h"

#include <winsock2.h>
// winsock2.h before windows.h
#include <windows.h>

#include <mutex>

namespace vq::sys {

bool winsock_ready() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    WSADATA data{};
    ready = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  });
  return ready;
}

}  // namespace vq::sys
