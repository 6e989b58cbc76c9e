/*
 * Gathers the raw facts about the connected monitors and hands them to devices_reply. Each output
 * is paired with the EDID summary found in the registry through its interface path, then joined
 * with the HDR states and the user's DirectX settings.
 */
#include <variant>

#include "core/registry.h"
#include "hardware/edid_summary.h"
#include "hardware/monitor_capabilities.h"
#include "sys/monitor_outputs.h"

namespace vq::hardware {
namespace {

constexpr std::string_view kDirectXSettingsKey = "Software\\Microsoft\\DirectX\\UserGpuPreferences";

// Each lookup that fails, or a value that is not binary, yields an empty object, so the monitor is
// still listed without its EDID details.
base::Json edid_of(const std::string& interface_path) {
  const auto ids = monitor_registry_ids(interface_path);
  if (!ids) return base::Json::object();
  const std::string key =
      "SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\" + ids->first + "\\" + ids->second + "\\Device Parameters";
  const auto value = core::reg_read_value("HKLM", key, "EDID");
  if (!value) return base::Json::object();
  const auto* bytes = std::get_if<core::RegBinary>(&*value);
  if (bytes == nullptr) return base::Json::object();
  return edid_summary(bytes->bytes);
}

// Accepts both string types of the registry; nullopt means the value is absent or of another type.
std::optional<std::string> directx_settings() {
  const auto value = core::reg_read_value("HKCU", kDirectXSettingsKey, "DirectXUserGlobalSettings");
  if (!value) return std::nullopt;
  if (const auto* sz = std::get_if<core::RegSz>(&*value)) return sz->text;
  if (const auto* expand = std::get_if<core::RegExpandSz>(&*value)) return expand->text;
  return std::nullopt;
}

}  // namespace

base::Json display_devices() {
  std::vector<MonitorReading> monitors;
  for (const sys::MonitorOutput& output : sys::list_monitor_outputs()) {
    monitors.push_back({output.device, output.primary, output.description, edid_of(output.interface_path)});
  }
  return devices_reply(monitors, sys::hdr_enabled_by_output(), windows_vrr_enabled(directx_settings()));
}

}  // namespace vq::hardware
