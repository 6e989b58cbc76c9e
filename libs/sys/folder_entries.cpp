#include "sys/folder_entries.h"

#include <windows.h>

#include <string_view>

#include "core/folder_tree.h"
#include "core/unique_handle.h"
#include "core/wide.h"

namespace vq::sys {
namespace {

// For a reparse point the search reports its tag in dwReserved0.
bool is_link_entry(const WIN32_FIND_DATAW& entry) {
  return core::is_listed_link(entry.dwFileAttributes, entry.dwReserved0);
}

}  // namespace

std::optional<std::vector<FolderEntry>> list_folder_entries(const std::filesystem::path& folder) {
  WIN32_FIND_DATAW entry{};
  const std::wstring pattern = (folder / L"*").wstring();
  core::UniqueFindHandle search(FindFirstFileW(pattern.c_str(), &entry));
  if (!search) return std::nullopt;
  std::vector<FolderEntry> entries;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool link = is_link_entry(entry);
    entries.push_back(
        {core::from_wide(entry.cFileName), (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, link});
  } while (FindNextFileW(search.get(), &entry));
  return entries;
}

}  // namespace vq::sys
