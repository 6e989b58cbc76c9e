// Two read-only queries behind the network-card and interrupt-mode checks and fixes: the power-saving
// and RSS values of the connected physical network adapters' drivers, and the PCI display and network
// devices that can use message-signalled interrupts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/registry_facts.h"

namespace vq::checks {

inline constexpr std::string_view kNetClassKey =
    "SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e972-e325-11ce-bfc1-08002be10318}";

// One driver value to change.
struct NicValueChange {
  std::string adapter;  // the adapter's name as Windows shows it
  std::string key;      // the driver key below HKLM
  std::string name;     // the value's name
  std::string current;  // its data as text
  std::string want;     // "0" or "1"
};

struct NicPowerValues {
  std::vector<std::string> adapters;  // in the order of their driver keys
  std::vector<NicValueChange> items;
};

struct MsiDevice {
  std::string label;  // "{name} (GPU)" or "{name} (Red)"
  std::string path;   // the interrupt-management key below HKLM
  bool enabled = false;
};

// "{guid}|name" lines: (GUID lower-cased, name), each trimmed.
std::vector<std::pair<std::string, std::string>> parse_adapter_lines(std::string_view text);

// "class|name|key|MSISupported" lines.
std::vector<MsiDevice> parse_msi_device_lines(std::string_view text);

// The driver keys 0000 to 0039 matched with the adapters, and what differs from the wanted data.
using RegistryReader = std::function<RegRead(const std::string& key, std::string_view value)>;
NicPowerValues nic_values_of(const std::vector<std::pair<std::string, std::string>>& adapters,
                             const RegistryReader& read);

// Reading this PC; nothing when PowerShell did not answer.
std::optional<NicPowerValues> nic_power_values();
std::optional<std::vector<MsiDevice>> msi_mode_devices();

}  // namespace vq::checks
