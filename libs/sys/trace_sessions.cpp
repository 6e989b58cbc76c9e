/*
 * Lists event-trace sessions by handing QueryAllTracesW an array of property blocks and reading
 * the name out of each one filled, and stops one session by name. Blocks live in 64-bit storage so
 * that the structures are aligned, and their size and string offsets are set before the call,
 * because the system reads them to learn where it may write.
 */
#include "sys/trace_sessions.h"

#include <windows.h>
// windows.h first
#include <evntrace.h>

#include <cstring>

#include "core/random_token.h"
#include "core/wide.h"

namespace vq::sys {
namespace {

constexpr ULONG kMaxSessions = 64;
// 120 bytes of properties and two strings of 1024 UTF-16 units: the file name ends at 120 + 2048 =
// 2168, the session name at 2168 + 2048 = 4216.
constexpr ULONG kQueryBlockSize = 4216;
constexpr ULONG kLogFileNameOffset = 120;
constexpr ULONG kLoggerNameOffset = 2168;
constexpr std::size_t kLoggerNameOffsetField = 116;  // where a block keeps its LoggerNameOffset

constexpr wchar_t kCpuSessionName[] = L"VQControlCPU";
// 120 bytes of properties leave 192 for the session name, which is 96 UTF-16 units.
constexpr ULONG kStopBlockSize = 312;
constexpr ULONG kPropertiesHeader = 120;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string session_name_in_block(std::span<const std::uint8_t> block) {
  if (block.size() < kLoggerNameOffsetField + 4) return {};
  std::uint32_t offset = 0;
  std::memcpy(&offset, block.data() + kLoggerNameOffsetField, sizeof(offset));
  // Offset 0 means that no name is given.
  if (offset == 0 || offset >= block.size()) return {};
  std::wstring name;
  // Needs two bytes for each unit, so an odd last byte is ignored and nothing past the block is
  // read.
  for (std::size_t at = offset; at + 1 < block.size(); at += 2) {
    const auto unit = static_cast<wchar_t>(block[at] | (block[at + 1] << 8));
    if (unit == L'\0') break;
    name += unit;
  }
  return core::from_wide(name);
}

std::array<std::uint8_t, 16> guid_bytes_of_token(std::string_view token) {
  std::array<std::uint8_t, 16> bytes{};
  // The token "1f2e" gives 0x1f, 0x2e and fourteen zeros; a single digit left at the end is
  // dropped.
  for (std::size_t i = 0; i < bytes.size() && 2 * i + 1 < token.size(); ++i) {
    const int high = hex_value(token[2 * i]);
    const int low = hex_value(token[2 * i + 1]);
    bytes[i] = high < 0 || low < 0 ? 0 : static_cast<std::uint8_t>(high * 16 + low);
  }
  return bytes;
}

std::vector<std::string> list_trace_sessions() {
  std::vector<std::uint64_t> storage(kMaxSessions * kQueryBlockSize / 8, 0);
  auto* base = reinterpret_cast<std::uint8_t*>(storage.data());
  std::array<EVENT_TRACE_PROPERTIES*, kMaxSessions> blocks{};
  for (ULONG i = 0; i < kMaxSessions; ++i) {
    blocks[i] = reinterpret_cast<EVENT_TRACE_PROPERTIES*>(base + i * kQueryBlockSize);
    blocks[i]->Wnode.BufferSize = kQueryBlockSize;
    blocks[i]->LogFileNameOffset = kLogFileNameOffset;
    blocks[i]->LoggerNameOffset = kLoggerNameOffset;
  }
  ULONG count = 0;
  if (QueryAllTracesW(blocks.data(), kMaxSessions, &count) != ERROR_SUCCESS) return {};
  std::vector<std::string> names;
  // The bound keeps the loop inside the storage whatever count the system reports.
  for (ULONG i = 0; i < std::min(count, kMaxSessions); ++i) {
    names.push_back(session_name_in_block({base + i * kQueryBlockSize, kQueryBlockSize}));
  }
  return names;
}

void stop_cpu_trace_session() {
  std::vector<std::uint64_t> storage(kStopBlockSize / 8, 0);
  auto* block = reinterpret_cast<EVENT_TRACE_PROPERTIES*>(storage.data());
  block->Wnode.BufferSize = kStopBlockSize;
  const std::array<std::uint8_t, 16> guid = guid_bytes_of_token(core::session_token());
  std::memcpy(&block->Wnode.Guid, guid.data(), guid.size());
  block->Wnode.ClientContext = 1;
  block->Wnode.Flags = WNODE_FLAG_TRACED_GUID;
  block->BufferSize = 64;
  block->LogFileMode = EVENT_TRACE_REAL_TIME_MODE | EVENT_TRACE_SYSTEM_LOGGER_MODE;
  block->FlushTimer = 1;
  block->EnableFlags = 0;
  block->LoggerNameOffset = kPropertiesHeader;
  // With a session handle of 0, the session is found by its name.
  ControlTraceW(0, kCpuSessionName, block, EVENT_TRACE_CONTROL_STOP);
}

}  // namespace vq::sys
