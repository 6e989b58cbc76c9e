// The memory manager's page lists (zeroed, free, standby) and emptying the standby list, which
// holds pages of files read earlier that the system keeps in case they are read again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vq::sys {

struct MemoryLists {
  std::uint64_t zeroed_pages = 0;
  std::uint64_t free_pages = 0;
  std::uint64_t standby_pages = 0;  // the eight standby priorities together

  std::uint64_t free_mb() const;  // zeroed + free, 4 KiB pages
  std::uint64_t standby_mb() const;
};

// The 176-byte SYSTEM_MEMORY_LIST_INFORMATION record; nothing when it is shorter.
std::optional<MemoryLists> parse_memory_lists(const unsigned char* data, std::size_t length);

std::optional<MemoryLists> read_memory_lists();

// Empties the standby list (it needs the profiling privilege, which is enabled first). The MB the
// standby list shrank by, or the reason it failed.
std::variant<std::uint64_t, std::string> purge_standby_list();

}  // namespace vq::sys
