/*
 * Reads the memory manager's page counts and empties the standby list through
 * NtSetSystemInformation. Decoding is apart from the query, so parse_memory_lists works on any
 * bytes of sufficient length. A purge reads the lists, enables the privilege, sends the command
 * and reads again; the difference between the two readings is its result, and failures come back
 * as text for the user.
 */
#include "sys/standby_memory.h"

#include <windows.h>

#include <cstring>

#include "core/processes.h"
#include "core/unique_handle.h"

namespace vq::sys {
namespace {

constexpr std::uint32_t kSystemMemoryListInformation = 80;
constexpr std::size_t kMemoryListSize = 176;
constexpr std::size_t kZeroedOffset = 0;
constexpr std::size_t kFreeOffset = 8;
constexpr std::size_t kStandbyOffset = 40;  // PageCountByPriority[8]
constexpr std::size_t kStandbyPriorities = 8;
constexpr std::uint32_t kPurgeStandbyList = 4;  // MemoryPurgeStandbyList
// Pages of 4 KiB: 256 of them make one MB, and the division drops the rest, so 1000 pages count as
// 3 MB.
constexpr std::uint64_t kPagesPerMb = 256;

using NtSetSystemInformationFn = LONG(WINAPI*)(ULONG, PVOID, ULONG);

// Copied with memcpy because the byte pointer carries no promise of 8-byte alignment.
std::uint64_t read_u64(const unsigned char* p) {
  std::uint64_t value = 0;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// The test subtracts instead of adding, so it cannot overflow itself; a sum past the top stays at
// UINT64_MAX instead of wrapping to a small count.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

bool enable_profiling_privilege() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) return false;
  const core::UniqueHandle token(raw);
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueW(nullptr, L"SeProfileSingleProcessPrivilege", &privileges.Privileges[0].Luid))
    return false;
  if (!AdjustTokenPrivileges(raw, FALSE, &privileges, 0, nullptr, nullptr)) return false;
  // AdjustTokenPrivileges also reports success when the token does not hold the privilege; only
  // the last error, ERROR_NOT_ALL_ASSIGNED, tells the two apart.
  return GetLastError() == ERROR_SUCCESS;
}

}  // namespace

std::uint64_t MemoryLists::free_mb() const { return saturating_add(zeroed_pages, free_pages) / kPagesPerMb; }
std::uint64_t MemoryLists::standby_mb() const { return standby_pages / kPagesPerMb; }

std::optional<MemoryLists> parse_memory_lists(const unsigned char* data, std::size_t length) {
  if (data == nullptr || length < kMemoryListSize) return std::nullopt;
  MemoryLists lists;
  lists.zeroed_pages = read_u64(data + kZeroedOffset);
  lists.free_pages = read_u64(data + kFreeOffset);
  for (std::size_t i = 0; i < kStandbyPriorities; ++i) {
    lists.standby_pages = saturating_add(lists.standby_pages, read_u64(data + kStandbyOffset + i * 8));
  }
  return lists;
}

std::optional<MemoryLists> read_memory_lists() {
  const auto info = core::query_system_information(kSystemMemoryListInformation, kMemoryListSize);
  if (!info) return std::nullopt;
  return parse_memory_lists(info->data(), info->length);
}

std::variant<std::uint64_t, std::string> purge_standby_list() {
  const auto set_information = reinterpret_cast<NtSetSystemInformationFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetSystemInformation")));
  if (set_information == nullptr)
    return std::string("Windows no ofrece la limpieza de la memoria en espera.");
  const auto before = read_memory_lists();
  if (!enable_profiling_privilege()) return std::string("Hace falta abrir VQ Control como administrador.");
  ULONG command = kPurgeStandbyList;
  const LONG status = set_information(kSystemMemoryListInformation, &command, sizeof command);
  if (status < 0) return std::string("Windows no permitió limpiar la memoria en espera.");
  const auto after = read_memory_lists();
  // The list can grow between the readings while files are read. The unsigned subtraction below
  // would then wrap, so growth, like a missing reading, counts as 0 MB even though the purge
  // itself succeeded.
  if (!before || !after || after->standby_mb() > before->standby_mb()) return std::uint64_t{0};
  return before->standby_mb() - after->standby_mb();
}

}  // namespace vq::sys
