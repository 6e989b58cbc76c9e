// The plain -Command scripts of the one-click fixes and their revert: Windows QoS policies and
// Defender's exclusions, kept where Windows keeps them in the registry.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The exit code when the call was one of these scripts; nothing otherwise.
std::optional<int> answer_fix_command();

// The names of the policies kept in the registry, and the MSISupported value of a device's interrupt
// key under HKLM (0 when it has none, as Windows reads it).
std::vector<std::string> qos_policies();
unsigned long msi_supported(const std::string& key);
