#include "core/state_files.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "core/system_error.h"

namespace vq::core {
namespace {

std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

}  // namespace

std::filesystem::path staging_path(const std::filesystem::path& target) {
  std::filesystem::path staged = target;
  if (target.filename().native().find(L'.') == std::wstring::npos) return staged += ".tmp";
  // replace_extension would keep a name that starts with its only dot ("…/.cfg") whole.
  std::wstring name = target.filename().native();
  name.erase(name.rfind(L'.'));
  return staged.replace_filename(name + L".tmp");
}

base::Result<std::string> read_file_or_reason(const std::filesystem::path& file) {
  HANDLE handle =
      CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return base::failure(last_error_text());
  std::string bytes;
  std::vector<char> buffer(65536);
  std::optional<std::string> failed;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
      failed = last_error_text();
      break;
    }
    if (read == 0) break;
    bytes.append(buffer.data(), read);
  }
  CloseHandle(handle);
  if (failed) return base::failure(std::move(*failed));
  return bytes;
}

base::Status replace_file_or_reason(const std::filesystem::path& file, std::string_view bytes) {
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return base::failure(last_error_text());
  std::optional<std::string> failed;
  std::size_t done = 0;
  while (!failed && done < bytes.size()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (WriteFile(handle, bytes.data() + done, piece, &written, nullptr)) {
      done += written;
    } else {
      failed = last_error_text();
    }
  }
  // What the file held beyond the new content goes.
  if (!failed && !SetEndOfFile(handle)) failed = last_error_text();
  if (!CloseHandle(handle) && !failed) failed = last_error_text();
  if (failed) return base::failure(std::move(*failed));
  return {};
}

std::optional<std::string> read_file_bytes(const std::filesystem::path& file) {
  base::Result<std::string> bytes = read_file_or_reason(file);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

std::optional<base::Json> read_json_file(const std::filesystem::path& file) {
  const std::optional<std::string> bytes = read_file_bytes(file);
  if (!bytes) return std::nullopt;
  // The reader refuses a byte-order mark anyway; saying it here keeps the rule visible.
  if (bytes->starts_with("\xEF\xBB\xBF")) return std::nullopt;
  return base::parse_json(*bytes);
}

std::error_code write_file_atomic(const std::filesystem::path& target, std::string_view text) {
  return write_file_staged(target, staging_path(target), text);
}

std::error_code write_file_staged(const std::filesystem::path& target, const std::filesystem::path& staged,
                                  std::string_view text) {
  std::error_code error;
  if (target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) return error;
  }
  HANDLE handle =
      CreateFileW(staged.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return last_error();
  std::size_t done = 0;
  while (done < text.size()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
    DWORD written = 0;
    const bool wrote = WriteFile(handle, text.data() + done, piece, &written, nullptr) != FALSE;
    if (!wrote || written == 0) {
      // A write that takes nothing and reports no error would loop for ever: the disk is full.
      error = wrote ? std::error_code(ERROR_DISK_FULL, std::system_category()) : last_error();
      CloseHandle(handle);
      // Half a file is of no use to anyone, and the target still holds the last whole one.
      DeleteFileW(staged.c_str());
      return error;
    }
    done += written;
  }
  // A staged copy that could not be closed or put in place is left to nobody: it goes.
  if (!CloseHandle(handle) || !MoveFileExW(staged.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    error = last_error();
    DeleteFileW(staged.c_str());
    return error;
  }
  return {};
}

std::error_code write_json_atomic(const std::filesystem::path& target, const base::Json& value) {
  std::string text;
  text.reserve(128);
  base::write_json_compact(value, text);
  return write_file_atomic(target, text);
}

}  // namespace vq::core
