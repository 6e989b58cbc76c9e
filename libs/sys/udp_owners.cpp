/*
 * Fetches the system's UDP table in two calls, the first for the size and the second for the rows,
 * and keeps the ports whose row names the process.
 */
#include "sys/udp_owners.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

namespace vq::sys {
namespace {

// Rows added between the two calls fit in this much more room.
constexpr DWORD kTableSlack = 4096;

}  // namespace

std::vector<std::uint16_t> udp_ports_of_process(std::uint32_t pid) {
  DWORD size = 0;
  GetExtendedUdpTable(nullptr, &size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0);
  if (size == 0) return {};
  size += kTableSlack;
  // Eight-byte elements align the table, and the + 1 makes up for the rounded-down division.
  std::vector<std::uint64_t> storage(size / sizeof(std::uint64_t) + 1, 0);
  if (GetExtendedUdpTable(storage.data(), &size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0) != NO_ERROR)
    return {};
  const auto* table = reinterpret_cast<const MIB_UDPTABLE_OWNER_PID*>(storage.data());
  std::vector<std::uint16_t> ports;
  for (DWORD i = 0; i < table->dwNumEntries; ++i) {
    const MIB_UDPROW_OWNER_PID& row = table->table[i];
    // The low 16 bits hold the port in network order: bytes 00 35 mean 53.
    if (row.dwOwningPid == pid) ports.push_back(ntohs(static_cast<u_short>(row.dwLocalPort)));
  }
  return ports;
}

}  // namespace vq::sys
