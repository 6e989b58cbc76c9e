#include "core/folder_listing.h"

#include <windows.h>

#include "core/wide.h"

namespace vq::core {
namespace {

bool is_dot_entry(const wchar_t* name) {
  return (name[0] == L'.' && name[1] == 0) || (name[0] == L'.' && name[1] == L'.' && name[2] == 0);
}

std::wstring search_pattern(const std::filesystem::path& folder) { return (folder / L"*").native(); }

}  // namespace

FolderCursor::FolderCursor(const std::filesystem::path& folder) {
  WIN32_FIND_DATAW entry{};
  search_.reset(FindFirstFileW(search_pattern(folder).c_str(), &entry));
  if (!search_) {
    finished_ = true;
    return;
  }
  if (!is_dot_entry(entry.cFileName)) pending_ = from_wide_buffer(entry.cFileName, MAX_PATH);
}

std::optional<std::string> FolderCursor::next() {
  if (pending_) return std::exchange(pending_, std::nullopt);
  while (!finished_) {
    WIN32_FIND_DATAW entry{};
    if (!FindNextFileW(search_.get(), &entry)) {
      search_.reset();
      finished_ = true;
      break;
    }
    if (!is_dot_entry(entry.cFileName)) return from_wide_buffer(entry.cFileName, MAX_PATH);
  }
  return std::nullopt;
}

}  // namespace vq::core
