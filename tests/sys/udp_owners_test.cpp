#include "sys/udp_owners.h"

// clang-format off
#include <winsock2.h>
#include <windows.h>
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>

#include "sys/raw_capture.h"
#include "sys/reverse_name.h"

namespace vq::sys {
namespace {

struct Winsock {
  Winsock() {
    WSADATA data{};
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~Winsock() { WSACleanup(); }
};

TEST(UdpOwners, ThePortsOfThisProcessAreFound) {
  const Winsock winsock;
  const SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  ASSERT_NE(socket, INVALID_SOCKET);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof(local)), 0);
  int length = sizeof(local);
  ASSERT_EQ(getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length), 0);
  const std::uint16_t port = ntohs(local.sin_port);

  const auto owns = [port](const std::vector<std::uint16_t>& ports) {
    return std::find(ports.begin(), ports.end(), port) != ports.end();
  };
  // Wine lists every socket with the owner 0; Windows names this process.
  EXPECT_TRUE(owns(udp_ports_of_process(GetCurrentProcessId())) || owns(udp_ports_of_process(0))) << port;
  EXPECT_TRUE(udp_ports_of_process(0xFFFFFFF0).empty());
  closesocket(socket);
}

// The machine gives a raw socket in receive-all mode only to administrators, and Wine to no one: the
// failure names its step and its code.
TEST(RawCapture, AFailedOpenSaysWhichStep) {
  RawCapture capture;
  EXPECT_EQ(capture.open("not an address"), "sin red");
  const std::optional<std::string> failure = capture.open("127.0.0.1");
  if (!failure) GTEST_SKIP() << "this machine captures";
  EXPECT_TRUE(failure->starts_with("socket ") || failure->starts_with("bind ") ||
              failure->starts_with("SIO_RCVALL "))
      << *failure;
  std::array<std::uint8_t, 64> buffer{};
  EXPECT_LT(capture.receive(buffer), 0);
}

TEST(ReverseName, OnlyForDottedAddresses) { EXPECT_FALSE(reverse_name("not an address")); }

}  // namespace
}  // namespace vq::sys
