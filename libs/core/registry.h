// The registry, always in its 64-bit view. Keys are named by a root text and a backslash-separated
// subkey: "HKCU", "HKCR" and "HKU" exactly, anything else (long names and lower case included) HKLM.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/registry_value.h"
#include "core/unique_handle.h"

namespace vq::core {

// Access rights (KEY_WOW64_64KEY is added to each).
enum RegAccess : std::uint32_t {
  kRegRead = 0x20019,      // KEY_READ
  kRegSetValue = 0x0002,   // KEY_SET_VALUE
  kRegAllAccess = 0xF003F  // KEY_ALL_ACCESS
};

struct RegOpenResult {
  UniqueRegKey key;         // valid on success
  std::uint32_t error = 0;  // the Windows code of RegOpenKeyExW otherwise
};

RegOpenResult reg_open(std::string_view root, std::string_view subkey, std::uint32_t access);
// Opens the key, creating it and its missing parents first when it does not exist.
RegOpenResult reg_create(std::string_view root, std::string_view subkey, std::uint32_t access);

// Whether the key under HKLM opens for reading.
bool hklm_key_exists(std::string_view subkey);

// A value (an empty name is the key's default value); nothing when it cannot be read.
std::optional<RegValue> reg_read_value(std::string_view root, std::string_view subkey, std::string_view name);

// Creates the key with its missing parents and sets the value. Nothing on success, else the refusal.
[[nodiscard]] std::optional<RegWriteError> reg_write_value(std::string_view root, std::string_view subkey,
                                                           std::string_view name, const RegValue& value);

// Deletes the value; a missing key or value and a refusal are all ignored.
void reg_delete_value(std::string_view root, std::string_view subkey, std::string_view name);

// The key's values in enumeration order; values that cannot be read or decoded are left out.
std::vector<std::pair<std::string, RegValue>> reg_enum_values(std::string_view root, std::string_view subkey);

// The names of the key's direct subkeys in enumeration order.
std::vector<std::string> reg_enum_keys(std::string_view root, std::string_view subkey);

}  // namespace vq::core
