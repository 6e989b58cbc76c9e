#include "core/environment.h"

#include <windows.h>

#include "core/wide.h"

namespace vq::core {
namespace {

// The value only when the variable exists and its value is valid Unicode.
std::optional<std::string> env_value(std::wstring_view name) {
  const std::wstring key(name);
  SetLastError(ERROR_SUCCESS);
  DWORD size = GetEnvironmentVariableW(key.c_str(), nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND || key.empty()) return std::nullopt;
    return std::string();
  }
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(key.c_str(), value.data(), size);
  if (length == 0 || length >= size)
    return length == 0 ? std::optional<std::string>(std::string()) : std::nullopt;
  value.resize(length);
  if (!is_valid_utf16(value)) return std::nullopt;
  return from_wide(value);
}

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

// "C:\x" or a network or device path ("\\server\share", "\\?\C:\x"); never "x", ".\x", "\x" or
// "C:x", which the system resolves against the working folder or its drive. The library's own test
// does not take a network path for absolute.
bool is_absolute_path(std::wstring_view path) {
  if (path.size() >= 3 && path[1] == L':' && is_separator(path[2])) {
    const wchar_t drive = path[0];
    return (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z');
  }
  return path.size() >= 3 && is_separator(path[0]) && is_separator(path[1]) && !is_separator(path[2]);
}

}  // namespace

std::optional<std::string> env_var(std::string_view name) { return env_value(to_wide(name)); }

std::string expand_env_vars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = text.find('%', at);
    if (open == std::string_view::npos) {
      out.append(text.substr(at));
      return out;
    }
    out.append(text.substr(at, open - at));
    const std::size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) {
      out.append(text.substr(open));
      return out;
    }
    const std::string_view name = text.substr(open + 1, close - open - 1);
    if (auto value = name.empty() ? std::nullopt : env_var(name)) {
      out += *value;
    } else {
      out.append(text.substr(open, close - open + 1));
    }
    at = close + 1;
  }
}

std::optional<std::filesystem::path> expand_env_path(std::string_view text) {
  std::wstring path = to_wide(expand_env_vars(text));
  if (!is_absolute_path(path)) return std::nullopt;
  return std::filesystem::path(std::move(path));
}

std::optional<std::filesystem::path> env_folder(std::string_view name) {
  const std::optional<std::string> value = env_var(name);
  if (!value) return std::nullopt;
  std::wstring path = to_wide(*value);
  if (!is_absolute_path(path)) return std::nullopt;
  return std::filesystem::path(std::move(path));
}

std::optional<std::string> firmware_type() {
  // Wine has no GetFirmwareType: it is looked up at run time.
  using GetFirmwareTypeFn = BOOL(WINAPI*)(PFIRMWARE_TYPE);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return std::nullopt;
  const auto get =
      reinterpret_cast<GetFirmwareTypeFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "GetFirmwareType")));
  if (get == nullptr) return std::nullopt;
  FIRMWARE_TYPE type = FirmwareTypeUnknown;
  if (!get(&type)) return std::nullopt;
  if (type == FirmwareTypeBios) return "BIOS";
  if (type == FirmwareTypeUefi) return "UEFI";
  return std::nullopt;
}

}  // namespace vq::core
