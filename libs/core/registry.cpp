#include "core/registry.h"

#include <windows.h>

#include "core/wide.h"

namespace vq::core {
namespace {

constexpr DWORD kValueNameUnits = 16384;  // 16,383 characters and the terminator
constexpr DWORD kKeyNameUnits = 512;      // a key name has at most 255 characters
constexpr DWORD kDataSlack = 4;           // room for a value that grew a little between the two queries

HKEY root_key(std::string_view root) {
  if (root == "HKCU") return HKEY_CURRENT_USER;
  if (root == "HKCR") return HKEY_CLASSES_ROOT;
  if (root == "HKU") return HKEY_USERS;
  return HKEY_LOCAL_MACHINE;
}

HKEY key_of(const UniqueRegKey& key) { return static_cast<HKEY>(key.get()); }

std::optional<RegValue> decode(DWORD type, const std::vector<BYTE>& data, DWORD size) {
  const DWORD valid = std::min<DWORD>(size, static_cast<DWORD>(data.size()));
  return decode_reg_data(type, std::string_view(reinterpret_cast<const char*>(data.data()), valid));
}

}  // namespace

RegOpenResult reg_open(std::string_view root, std::string_view subkey, std::uint32_t access) {
  HKEY key = nullptr;
  const LONG status = RegOpenKeyExW(root_key(root), to_wide(subkey).c_str(), 0,
                                    static_cast<REGSAM>(access) | KEY_WOW64_64KEY, &key);
  if (status != ERROR_SUCCESS) return {UniqueRegKey(), static_cast<std::uint32_t>(status)};
  return {UniqueRegKey(key), 0};
}

RegOpenResult reg_create(std::string_view root, std::string_view subkey, std::uint32_t access) {
  HKEY key = nullptr;
  const LONG status =
      RegCreateKeyExW(root_key(root), to_wide(subkey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      static_cast<REGSAM>(access) | KEY_WOW64_64KEY, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return {UniqueRegKey(), static_cast<std::uint32_t>(status)};
  return {UniqueRegKey(key), 0};
}

bool hklm_key_exists(std::string_view subkey) { return reg_open("HKLM", subkey, kRegRead).key.valid(); }

std::optional<RegValue> reg_read_value(std::string_view root, std::string_view subkey,
                                       std::string_view name) {
  const RegOpenResult opened = reg_open(root, subkey, kRegRead);
  if (!opened.key) return std::nullopt;
  const std::wstring value_name = to_wide(name);
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key_of(opened.key), value_name.c_str(), nullptr, &type, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<BYTE> data(static_cast<std::size_t>(size) + kDataSlack, 0);
  size = static_cast<DWORD>(data.size());
  if (RegQueryValueExW(key_of(opened.key), value_name.c_str(), nullptr, &type, data.data(), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return decode(type, data, size);
}

std::optional<RegWriteError> reg_write_value(std::string_view root, std::string_view subkey,
                                             std::string_view name, const RegValue& value) {
  HKEY key = nullptr;
  const LONG created =
      RegCreateKeyExW(root_key(root), to_wide(subkey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr);
  if (created != ERROR_SUCCESS) return reg_write_error(static_cast<std::uint32_t>(created));
  const UniqueRegKey owner(key);
  const std::string data = encode_reg_data(value);
  const LONG set =
      RegSetValueExW(key, to_wide(name).c_str(), 0, reg_type_of(value),
                     reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
  if (set != ERROR_SUCCESS) return reg_write_error(static_cast<std::uint32_t>(set));
  return std::nullopt;
}

void reg_delete_value(std::string_view root, std::string_view subkey, std::string_view name) {
  const RegOpenResult opened = reg_open(root, subkey, kRegSetValue);
  if (opened.key) RegDeleteValueW(key_of(opened.key), to_wide(name).c_str());
}

std::vector<std::pair<std::string, RegValue>> reg_enum_values(std::string_view root,
                                                              std::string_view subkey) {
  std::vector<std::pair<std::string, RegValue>> values;
  const RegOpenResult opened = reg_open(root, subkey, kRegRead);
  if (!opened.key) return values;
  std::vector<wchar_t> name(kValueNameUnits);
  for (DWORD index = 0;; ++index) {
    std::fill(name.begin(), name.end(), L'\0');
    DWORD name_units = kValueNameUnits;
    DWORD type = 0;
    DWORD size = 0;
    if (RegEnumValueW(key_of(opened.key), index, name.data(), &name_units, nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
      break;
    }
    std::vector<BYTE> data(static_cast<std::size_t>(size) + kDataSlack, 0);
    size = static_cast<DWORD>(data.size());
    name_units = kValueNameUnits;
    if (RegEnumValueW(key_of(opened.key), index, name.data(), &name_units, nullptr, &type, data.data(),
                      &size) != ERROR_SUCCESS) {
      continue;
    }
    if (auto value = decode(type, data, size)) {
      values.emplace_back(from_wide(std::wstring_view(name.data(), name_units)), std::move(*value));
    }
  }
  return values;
}

std::vector<std::string> reg_enum_keys(std::string_view root, std::string_view subkey) {
  std::vector<std::string> names;
  const RegOpenResult opened = reg_open(root, subkey, kRegRead);
  if (!opened.key) return names;
  for (DWORD index = 0;; ++index) {
    wchar_t name[kKeyNameUnits] = {};
    DWORD units = kKeyNameUnits;
    if (RegEnumKeyExW(key_of(opened.key), index, name, &units, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.push_back(from_wide(std::wstring_view(name, units)));
  }
  return names;
}

}  // namespace vq::core
