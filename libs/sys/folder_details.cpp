#include "sys/folder_details.h"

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
constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t kUnixEpochTicks = 116'444'736'000'000'000;  // 1970-01-01 in FILETIME ticks

double unix_seconds(const FILETIME& time) {
  const std::uint64_t ticks = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  if (ticks <= kUnixEpochTicks) return 0;
  return static_cast<double>(ticks - kUnixEpochTicks) / kTicksPerSecond;
}

}  // namespace

std::optional<std::vector<FolderDetail>> list_folder_details(const std::filesystem::path& folder) {
  WIN32_FIND_DATAW entry{};
  const std::wstring pattern = (folder / L"*").wstring();
  core::UniqueFindHandle search(FindFirstFileW(pattern.c_str(), &entry));
  if (!search) return std::nullopt;
  std::vector<FolderDetail> details;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool link = is_link_entry(entry);
    details.push_back({core::from_wide(entry.cFileName),
                       (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, link,
                       (std::uint64_t{entry.nFileSizeHigh} << 32) | entry.nFileSizeLow,
                       unix_seconds(entry.ftLastWriteTime)});
  } while (FindNextFileW(search.get(), &entry));
  return details;
}

}  // namespace vq::sys
