// The device queries on this PC: PowerShell for the adapters and devices, the registry for the drivers.
#include "checks/device_queries.h"
#include "core/child_process.h"
#include "core/registry.h"

namespace vq::checks {

namespace {

constexpr std::uint64_t kAdapterSecs = 8;
constexpr std::uint64_t kMsiSecs = 10;

// Prints a line for each adapter that is up, in the "{guid}|name" form that parse_adapter_lines
// splits, so the pipe between the two parts has to stay in step with that parser.
constexpr std::string_view kAdapterScript =
    "Get-NetAdapter -Physical -ErrorAction SilentlyContinue | Where-Object { $_.Status -eq 'Up' } | "
    "ForEach-Object { $_.InterfaceGuid + '|' + $_.Name }";

// A device whose key does not exist prints nothing, while one that has the key but no MSISupported
// value prints 0. Substring(6) drops the six characters of "HKLM:\", which leaves the path below
// HKLM that MsiDevice::path holds.
constexpr std::string_view kMsiScript =
    "Get-PnpDevice -Status OK -Class Display,Net -ErrorAction SilentlyContinue | "
    "Where-Object { $_.InstanceId -like 'PCI\\*' } | ForEach-Object { "
    "$k = 'HKLM:\\SYSTEM\\CurrentControlSet\\Enum\\' + $_.InstanceId + "
    "'\\Device Parameters\\Interrupt Management\\MessageSignaledInterruptProperties'; "
    "if (Test-Path -LiteralPath $k) { "
    "$m = (Get-ItemProperty -LiteralPath $k -Name MSISupported -ErrorAction SilentlyContinue).MSISupported; "
    "if ($null -eq $m) { $m = 0 }; "
    "$_.Class + '|' + $_.FriendlyName + '|' + $k.Substring(6) + '|' + $m } }";

}  // namespace

std::optional<NicPowerValues> nic_power_values() {
  const core::CmdOutput out =
      core::run_program("powershell", {"-NoProfile", "-Command", std::string(kAdapterScript)}, kAdapterSecs);
  // An exit code other than 0 gives nullopt, which a caller can tell apart from a run that found
  // no adapters.
  if (out.code != 0) return std::nullopt;
  return nic_values_of(parse_adapter_lines(out.text), [](const std::string& key, std::string_view value) {
    return core::reg_read_value("HKLM", key, value);
  });
}

std::optional<std::vector<MsiDevice>> msi_mode_devices() {
  const core::CmdOutput out =
      core::run_program("powershell", {"-NoProfile", "-Command", std::string(kMsiScript)}, kMsiSecs);
  if (out.code != 0) return std::nullopt;
  return parse_msi_device_lines(out.text);
}

}  // namespace vq::checks
