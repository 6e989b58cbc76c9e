#include "core/folder_tree.h"

#ifdef _WIN32
#include <windows.h>

#include "core/unique_handle.h"
#else
#include <system_error>
#endif

namespace vq::core {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kReparsePointAttribute = 0x400;  // FILE_ATTRIBUTE_REPARSE_POINT

// One entry as a folder search or a look at it tells, never followed.
struct Entry {
  EntryKind kind = EntryKind::missing;
  std::uint64_t size = 0;        // a file's
  std::uint32_t attributes = 0;  // the system's own, on Windows
  bool folder_link = false;      // a link to a folder, removed as a folder entry
  bool examined = true;          // false: the entry is there but could not be looked at
};

#ifdef _WIN32

// FileDispositionInfoEx (Windows 10 1607 and later), which the headers hide below that version.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

bool is_dot_entry(const wchar_t* name) {
  return (name[0] == L'.' && name[1] == 0) || (name[0] == L'.' && name[1] == L'.' && name[2] == 0);
}

EntryKind kind_of(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::link;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::folder : EntryKind::file;
}

Entry entry_of(DWORD attributes, std::uint64_t size) {
  return {kind_of(attributes), size, attributes, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
}

bool is_absent(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

// The entry at a path; missing when there is none, a link when it cannot be examined.
Entry look_at(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return entry_of(attributes, 0);
  if (is_absent(GetLastError())) return {EntryKind::missing};
  return {.kind = EntryKind::link, .examined = false};
}

// Deletes one entry that is not entered: a file, or a link to a file or to a folder (never what it
// points to), also when it is read-only.
bool delete_entry(const fs::path& path, const Entry& entry) {
  const DWORD attributes = entry.attributes;
  if (entry.folder_link ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str())) return true;
  if (is_absent(GetLastError())) return true;
  if (GetLastError() != ERROR_ACCESS_DENIED) return false;
  const UniqueHandle handle(
      CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (handle) {
    FILE_DISPOSITION_INFO_EX disposition{};
    disposition.Flags = FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS |
                        FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE;
    if (SetFileInformationByHandle(handle.get(), kFileDispositionInfoEx, &disposition, sizeof disposition))
      return true;
  }
  // Systems without the extended form: clear the read-only attribute and ask again.
  SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  return entry.folder_link ? RemoveDirectoryW(path.c_str()) != 0 : DeleteFileW(path.c_str()) != 0;
}

// Removes a real folder emptied before, also when it is read-only.
bool remove_empty_folder(const fs::path& path, const Entry& entry) {
  if (RemoveDirectoryW(path.c_str()) || is_absent(GetLastError())) return true;
  if (!(entry.attributes & FILE_ATTRIBUTE_READONLY)) return false;
  SetFileAttributesW(path.c_str(), entry.attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  return RemoveDirectoryW(path.c_str()) != 0;
}

// Calls `visit` for every entry inside a real folder with what the search tells of it, so an entry is
// looked at once.
template <class Visit>
void for_each_entry(const fs::path& folder, Visit visit) {
  WIN32_FIND_DATAW found{};
  const UniqueFindHandle search(FindFirstFileW((folder / L"*").c_str(), &found));
  if (!search) return;
  do {
    if (is_dot_entry(found.cFileName)) continue;
    const std::uint64_t size = static_cast<std::uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
    visit(folder / std::wstring(found.cFileName), entry_of(found.dwFileAttributes, size));
  } while (FindNextFileW(search.get(), &found));
}

#else

// Elsewhere a symbolic link is what a junction is on Windows: an entry removed as an entry and never
// entered, whatever it points to.
Entry look_at(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (status.type() == fs::file_type::not_found) return {EntryKind::missing};
  if (error) return {.kind = EntryKind::link, .examined = false};
  if (fs::is_symlink(status)) return {EntryKind::link};
  if (fs::is_directory(status)) return {EntryKind::folder};
  const std::uintmax_t size = fs::file_size(path, error);
  return {EntryKind::file, error ? 0 : static_cast<std::uint64_t>(size)};
}

bool delete_entry(const fs::path& path, const Entry&) {
  std::error_code error;
  fs::remove(path, error);  // a symbolic link itself, never what it points to
  return !error || look_at(path).kind == EntryKind::missing;
}

bool remove_empty_folder(const fs::path& path, const Entry& entry) { return delete_entry(path, entry); }

template <class Visit>
void for_each_entry(const fs::path& folder, Visit visit) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const fs::path path = entries->path();
    visit(path, look_at(path));
  }
}

#endif

struct TreeTally {
  std::uint64_t bytes_freed = 0;
  std::uint64_t failed = 0;
};

bool remove_entry(const fs::path& path, const Entry& entry, TreeTally& tally);

// Everything inside a real folder.
void empty_folder(const fs::path& folder, TreeTally& tally) {
  for_each_entry(folder, [&tally](const fs::path& path, const Entry& entry) {
    if (remove_entry(path, entry, tally)) {
      if (entry.kind == EntryKind::file) tally.bytes_freed += entry.size;
    } else if (entry.kind != EntryKind::folder) {
      ++tally.failed;  // a folder that stayed counted what stayed inside it
    }
  });
}

bool remove_entry(const fs::path& path, const Entry& entry, TreeTally& tally) {
  if (entry.kind == EntryKind::missing) return true;
  if (entry.kind != EntryKind::folder) return delete_entry(path, entry);
  empty_folder(path, tally);
  return remove_empty_folder(path, entry);
}

}  // namespace

EntryKind entry_kind(const fs::path& path) { return look_at(path).kind; }

bool is_listed_link(std::uint32_t attributes, std::uint32_t reparse_tag) {
  constexpr std::uint32_t kNameSurrogateBit = 0x20000000;
  if ((attributes & kReparsePointAttribute) == 0) return false;
  return reparse_tag == 0 || (reparse_tag & kNameSurrogateBit) != 0;
}

bool remove_tree(const fs::path& path) {
  if (path.empty()) return true;
  const Entry entry = look_at(path);
  if (!entry.examined) return false;
  TreeTally tally;
  return remove_entry(path, entry, tally);
}

void delete_tree_contents(const fs::path& folder, std::uint64_t& bytes_freed, std::uint64_t& failed) {
  const EntryKind kind = entry_kind(folder);
  if (kind != EntryKind::folder && kind != EntryKind::link) return;
  TreeTally tally;
  empty_folder(folder, tally);
  bytes_freed += tally.bytes_freed;
  failed += tally.failed;
}

}  // namespace vq::core
