#include "sys/folder_size.h"

#include <windows.h>

#include <string_view>

#include "core/folder_tree.h"
#include "core/unique_handle.h"

namespace vq::sys {
namespace {

// For a reparse point the search reports its tag in dwReserved0.
bool is_link_entry(const WIN32_FIND_DATAW& entry) {
  return core::is_listed_link(entry.dwFileAttributes, entry.dwReserved0);
}

std::uint64_t entry_size(const WIN32_FIND_DATAW& entry) {
  return (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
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
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !is_link_entry(entry)) {
      total += folder_size(folder / entry.cFileName);
    } else {
      total += entry_size(entry);
    }
  } while (FindNextFileW(search.get(), &entry));
  return total;
}

}  // namespace vq::sys
