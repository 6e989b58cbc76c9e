#include "core/folder_listing.h"

#include <windows.h>

#include "core/wide.h"

namespace vq::core {
namespace {

// Symbolic links and junctions carry the name-surrogate bit in their reparse tag.
constexpr DWORD kNameSurrogateBit = 0x20000000;
// FileDispositionInfoEx (Windows 10 1607 and later), which the headers hide below that version.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

bool is_dot_entry(const wchar_t* name) {
  return (name[0] == L'.' && name[1] == 0) || (name[0] == L'.' && name[1] == L'.' && name[2] == 0);
}

std::wstring search_pattern(const std::filesystem::path& folder) { return (folder / L"*").native(); }

bool is_real_folder(const WIN32_FIND_DATAW& entry) {
  if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  return !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !(entry.dwReserved0 & kNameSurrogateBit);
}

// Deletes the entry itself (never what a link points to), also when it is read-only.
bool delete_entry(const std::filesystem::path& path) {
  if (DeleteFileW(path.c_str())) return true;
  if (GetLastError() != ERROR_ACCESS_DENIED) return false;
  const UniqueHandle entry(
      CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!entry) return false;
  FILE_DISPOSITION_INFO_EX disposition{};
  disposition.Flags = FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS |
                      FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE;
  if (SetFileInformationByHandle(entry.get(), kFileDispositionInfoEx, &disposition, sizeof disposition))
    return true;
  // Systems without the extended form: clear the read-only attribute and ask again.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileW(path.c_str()) || RemoveDirectoryW(path.c_str());
}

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

void delete_tree_contents(const std::filesystem::path& folder, std::uint64_t& bytes_freed,
                          std::uint64_t& failed) {
  WIN32_FIND_DATAW entry{};
  const UniqueFindHandle search(FindFirstFileW(search_pattern(folder).c_str(), &entry));
  if (!search) return;
  do {
    if (is_dot_entry(entry.cFileName)) continue;
    const std::filesystem::path path = folder / std::wstring(entry.cFileName);
    if (is_real_folder(entry)) {
      delete_tree_contents(path, bytes_freed, failed);
      RemoveDirectoryW(path.c_str());
      continue;
    }
    if (delete_entry(path)) {
      bytes_freed += static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32 | entry.nFileSizeLow;
    } else {
      ++failed;
    }
  } while (FindNextFileW(search.get(), &entry));
}

}  // namespace vq::core
