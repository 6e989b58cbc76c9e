// The registry key of the AMD display adapter, under which the Radeon driver keeps its settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/registry_value.h"

namespace vq::driver {

// The display-adapter device class under HKLM.
inline constexpr std::string_view kDisplayClassKey =
    "SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}";

// One adapter subkey as the registry lists it.
struct AdapterEntry {
  std::string subkey;
  std::optional<core::RegValue> provider;     // ProviderName
  std::optional<core::RegValue> description;  // DriverDesc
};

// A registry value as text for comparisons: numbers in decimal (0 gives ""), texts as they are,
// lists as ["a", "b"] and bytes as [1, 2] (empty ones give "").
std::string reg_value_text(const core::RegValue& value);

// The subkey name of the AMD adapter: the last one whose description names an RX card, else the
// first AMD one. Subkeys whose names are not all digits, or that lack either value, are skipped.
std::optional<std::string> choose_amd_adapter(const std::vector<AdapterEntry>& adapters);

// The path under HKLM of the AMD adapter's subkey; nothing without one.
std::optional<std::string> find_amd_adapter_key();

}  // namespace vq::driver
