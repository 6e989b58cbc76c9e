// A link to a folder for the tests of everything that deletes trees: a junction where the system
// makes one (Windows), else a symbolic link made on the Unix side (Wine cannot make a junction, and
// shows a Unix link as Windows shows a junction: a folder with the reparse-point attribute).
#pragma once

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/wide.h"
#include "eventually.h"

namespace vq::testing {

namespace link_detail {

inline bool set_mount_point(const std::filesystem::path& link, const std::filesystem::path& target) {
  const HANDLE folder = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  // The mount-point form of the reparse data: the target as the system reads it, then as printed.
  const std::wstring printed = std::filesystem::absolute(target).native();
  const std::wstring substitute = L"\\??\\" + printed;
  const auto substitute_bytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
  const auto printed_bytes = static_cast<WORD>(printed.size() * sizeof(wchar_t));
  std::vector<BYTE> data(16 + substitute_bytes + 2 + printed_bytes + 2);
  const auto put16 = [&](std::size_t at, WORD value) { std::memcpy(&data[at], &value, sizeof value); };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  std::memcpy(data.data(), &tag, sizeof tag);
  put16(4, static_cast<WORD>(data.size() - 8));
  put16(8, 0);
  put16(10, substitute_bytes);
  put16(12, static_cast<WORD>(substitute_bytes + 2));
  put16(14, printed_bytes);
  std::memcpy(&data[16], substitute.c_str(), substitute_bytes);
  std::memcpy(&data[16 + substitute_bytes + 2], printed.c_str(), printed_bytes);
  DWORD returned = 0;
  const BOOL made = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, data.data(),
                                    static_cast<DWORD>(data.size()), nullptr, 0, &returned, nullptr);
  CloseHandle(folder);
  return made != 0;
}

// The Unix path of a Windows path, when the program runs under Wine.
inline std::string unix_path(const std::filesystem::path& path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  const auto to_unix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!to_unix) return {};
  char* text = to_unix(std::filesystem::absolute(path).c_str());
  if (!text) return {};
  std::string unix = text;
  HeapFree(GetProcessHeap(), 0, text);
  return unix;
}

// Runs a Unix program (Wine starts one named by its Windows path) and waits until `done` holds, a
// limit being a safety net: Wine tells neither when such a program has ended nor how.
template <class Done>
bool run_unix(std::wstring command, Done done) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return false;
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return test::eventually(done);
}

inline std::wstring quoted(const std::string& text) { return L"\"" + core::to_wide(text) + L"\""; }

inline bool is_reparse_point(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace link_detail

// Makes `link` a link to the folder `target`; false when neither way works.
inline bool make_folder_link(const std::filesystem::path& link, const std::filesystem::path& target) {
  std::error_code ignored;
  std::filesystem::create_directory(link, ignored);
  if (link_detail::set_mount_point(link, target)) return true;
  RemoveDirectoryW(link.c_str());
  const std::string unix_link = link_detail::unix_path(link);
  const std::string unix_target = link_detail::unix_path(target);
  if (unix_link.empty() || unix_target.empty()) return false;
  return link_detail::run_unix(
      L"Z:\\bin\\ln -s -T " + link_detail::quoted(unix_target) + L" " + link_detail::quoted(unix_link),
      [&] { return link_detail::is_reparse_point(link); });
}

// Removes a link that make_folder_link made, never what it points to. Wine cannot remove a Unix link
// to a folder that holds something, so the Unix side does it there.
inline void remove_folder_link(const std::filesystem::path& link) {
  if (RemoveDirectoryW(link.c_str()) || !link_detail::is_reparse_point(link)) return;
  const std::string unix_link = link_detail::unix_path(link);
  if (unix_link.empty()) return;
  link_detail::run_unix(L"Z:\\bin\\rm -f " + link_detail::quoted(unix_link),
                        [&] { return GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

// Removes a test's folder and whatever links are in it, never going through one (the links of a
// broken run may even loop).
inline void remove_test_tree(const std::filesystem::path& root) {
  // A Unix program started for nothing would run later, into what the test makes next.
  if (GetFileAttributesW(root.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  const std::string unix_root = link_detail::unix_path(root);
  if (!unix_root.empty()) {
    link_detail::run_unix(L"Z:\\bin\\rm -rf " + link_detail::quoted(unix_root),
                          [&] { return GetFileAttributesW(root.c_str()) == INVALID_FILE_ATTRIBUTES; });
    return;
  }
  std::error_code ignored;
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(root, ignored))
    entries.push_back(entry.path());
  for (const std::filesystem::path& entry : entries) {
    const DWORD attributes = GetFileAttributesW(entry.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) continue;
    SetFileAttributesW(entry.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      RemoveDirectoryW(entry.c_str()) || DeleteFileW(entry.c_str());
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      remove_test_tree(entry);
    } else {
      DeleteFileW(entry.c_str());
    }
  }
  RemoveDirectoryW(root.c_str());
}

}  // namespace vq::testing
