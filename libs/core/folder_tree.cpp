#include "core/folder_tree.h"

#include <windows.h>

#include "core/unique_handle.h"

namespace vq::core {
namespace {

// FileDispositionInfoEx (Windows 10 1607 and later), which the headers hide below that version.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

bool is_dot_entry(const wchar_t* name) {
  return (name[0] == L'.' && name[1] == 0) || (name[0] == L'.' && name[1] == L'.' && name[2] == 0);
}

EntryKind kind_of(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::link;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::folder : EntryKind::file;
}

bool is_absent(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

// Deletes one entry that is not entered: a file, or a link to a file or to a folder (never what it
// points to), also when it is read-only.
bool delete_entry(const std::filesystem::path& path, DWORD attributes) {
  const bool folder_link = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (folder_link ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str())) return true;
  if (is_absent(GetLastError())) return true;
  if (GetLastError() != ERROR_ACCESS_DENIED) return false;
  const UniqueHandle entry(
      CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (entry) {
    FILE_DISPOSITION_INFO_EX disposition{};
    disposition.Flags = FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS |
                        FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE;
    if (SetFileInformationByHandle(entry.get(), kFileDispositionInfoEx, &disposition, sizeof disposition))
      return true;
  }
  // Systems without the extended form: clear the read-only attribute and ask again.
  SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  return folder_link ? RemoveDirectoryW(path.c_str()) != 0 : DeleteFileW(path.c_str()) != 0;
}

std::uint64_t size_of(const WIN32_FIND_DATAW& entry) {
  return static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32 | entry.nFileSizeLow;
}

struct TreeTally {
  std::uint64_t bytes_freed = 0;
  std::uint64_t failed = 0;
};

bool remove_entry(const std::filesystem::path& path, DWORD attributes, TreeTally& tally);

// Everything inside a real folder; the search's own attributes decide, so an entry is looked at once.
void empty_folder(const std::filesystem::path& folder, TreeTally& tally) {
  WIN32_FIND_DATAW entry{};
  const UniqueFindHandle search(FindFirstFileW((folder / L"*").c_str(), &entry));
  if (!search) return;
  do {
    if (is_dot_entry(entry.cFileName)) continue;
    const std::filesystem::path path = folder / std::wstring(entry.cFileName);
    const std::uint64_t size = kind_of(entry.dwFileAttributes) == EntryKind::file ? size_of(entry) : 0;
    if (remove_entry(path, entry.dwFileAttributes, tally)) {
      tally.bytes_freed += size;
    } else if (kind_of(entry.dwFileAttributes) != EntryKind::folder) {
      ++tally.failed;  // a folder that stayed counted what stayed inside it
    }
  } while (FindNextFileW(search.get(), &entry));
}

bool remove_entry(const std::filesystem::path& path, DWORD attributes, TreeTally& tally) {
  if (kind_of(attributes) != EntryKind::folder) return delete_entry(path, attributes);
  empty_folder(path, tally);
  if (RemoveDirectoryW(path.c_str()) || is_absent(GetLastError())) return true;
  if (!(attributes & FILE_ATTRIBUTE_READONLY)) return false;
  SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  return RemoveDirectoryW(path.c_str()) != 0;
}

}  // namespace

EntryKind entry_kind(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return kind_of(attributes);
  return is_absent(GetLastError()) ? EntryKind::missing : EntryKind::link;
}

bool is_listed_link(std::uint32_t attributes, std::uint32_t reparse_tag) {
  constexpr std::uint32_t kNameSurrogateBit = 0x20000000;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  return reparse_tag == 0 || (reparse_tag & kNameSurrogateBit) != 0;
}

bool remove_tree(const std::filesystem::path& path) {
  if (path.empty()) return true;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return is_absent(GetLastError());
  TreeTally tally;
  return remove_entry(path, attributes, tally);
}

void delete_tree_contents(const std::filesystem::path& folder, std::uint64_t& bytes_freed,
                          std::uint64_t& failed) {
  const EntryKind kind = entry_kind(folder);
  if (kind != EntryKind::folder && kind != EntryKind::link) return;
  TreeTally tally;
  empty_folder(folder, tally);
  bytes_freed += tally.bytes_freed;
  failed += tally.failed;
}

}  // namespace vq::core
