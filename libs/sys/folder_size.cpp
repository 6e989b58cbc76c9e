#include "sys/folder_size.h"

#include <windows.h>

#include <string_view>

#include "core/unique_handle.h"

namespace vq::sys {
namespace {

constexpr DWORD kNameSurrogateBit = 0x20000000;

std::uint64_t entry_size(const WIN32_FIND_DATAW& entry) {
  return (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
}

bool is_link(const WIN32_FIND_DATAW& entry) {
  // For a reparse point the search reports its tag in dwReserved0.
  return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (entry.dwReserved0 & kNameSurrogateBit) != 0;
}

}  // namespace

std::uint64_t folder_size(const std::filesystem::path& folder) {
  WIN32_FIND_DATAW entry{};
  const std::wstring pattern = (folder / L"*").wstring();
  core::UniqueFindHandle search(FindFirstFileW(pattern.c_str(), &entry));
  if (!search) return 0;
  std::uint64_t total = 0;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !is_link(entry)) {
      total += folder_size(folder / entry.cFileName);
    } else {
      total += entry_size(entry);
    }
  } while (FindNextFileW(search.get(), &entry));
  return total;
}

}  // namespace vq::sys
