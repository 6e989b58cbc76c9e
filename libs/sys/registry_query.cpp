#include "sys/registry_query.h"

#include <windows.h>

#include <algorithm>

#include "core/wide.h"

namespace vq::sys {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<RawRegValue> reg_query_raw(const core::UniqueRegKey& key, std::string_view name) {
  const std::wstring wide_name = core::to_wide(name);
  HKEY handle = static_cast<HKEY>(key.get());
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(handle, wide_name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Two spare zero bytes end a string value that was stored without its NUL.
  std::string bytes(static_cast<std::size_t>(size) + 2, '\0');
  DWORD read = static_cast<DWORD>(bytes.size());
  if (RegQueryValueExW(handle, wide_name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()),
                       &read) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  bytes.resize(std::min<std::size_t>(read, bytes.size()));
  return RawRegValue{type, std::move(bytes)};
}

std::optional<std::string> reg_string_of(const RawRegValue& value) {
  if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) return std::nullopt;
  std::wstring units(value.bytes.size() / 2, L'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<wchar_t>(static_cast<unsigned char>(value.bytes[2 * i]) |
                                    (static_cast<unsigned char>(value.bytes[2 * i + 1]) << 8));
  }
  return trimmed(core::from_wide_buffer(units.data(), units.size()));
}

std::optional<std::string> reg_query_string(const core::UniqueRegKey& key, std::string_view name) {
  const std::optional<RawRegValue> raw = reg_query_raw(key, name);
  if (!raw) return std::nullopt;
  return reg_string_of(*raw);
}

}  // namespace vq::sys
