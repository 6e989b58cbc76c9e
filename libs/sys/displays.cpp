#include "sys/displays.h"

#include <windows.h>

#include <algorithm>

#include "core/wide.h"

namespace vq::sys {
namespace {

std::vector<DisplayMode> modes_of(const wchar_t* device) {
  std::vector<DisplayMode> modes;
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  for (DWORD index = 0; EnumDisplaySettingsW(device, index, &mode); ++index) {
    modes.push_back(DisplayMode{mode.dmPelsWidth, mode.dmPelsHeight, mode.dmDisplayFrequency});
  }
  return modes;
}

}  // namespace

std::uint32_t highest_refresh(const DisplayMode& current, std::span<const DisplayMode> modes) {
  std::uint32_t best = current.hz;
  for (const DisplayMode& mode : modes) {
    if (mode.width == current.width && mode.height == current.height) best = std::max(best, mode.hz);
  }
  return best;
}

std::vector<DisplayInfo> list_displays() {
  std::vector<DisplayInfo> displays;
  DISPLAY_DEVICEW device{};
  device.cb = sizeof(device);
  for (DWORD index = 0; EnumDisplayDevicesW(nullptr, index, &device, 0);
       ++index, device.cb = sizeof(device)) {
    if ((device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) == 0) continue;
    DEVMODEW current{};
    current.dmSize = sizeof(current);
    if (!EnumDisplaySettingsW(device.DeviceName, ENUM_CURRENT_SETTINGS, &current)) continue;

    DisplayInfo info;
    info.name = core::from_wide_buffer(device.DeviceName, std::size(device.DeviceName));
    info.adapter = core::from_wide_buffer(device.DeviceString, std::size(device.DeviceString));
    info.primary = (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0;
    info.width = current.dmPelsWidth;
    info.height = current.dmPelsHeight;
    info.hz = current.dmDisplayFrequency;
    info.max_hz = highest_refresh(DisplayMode{info.width, info.height, info.hz}, modes_of(device.DeviceName));
    displays.push_back(std::move(info));
  }
  return displays;
}

base::Json display_json(const DisplayInfo& display) {
  base::Json out = base::Json::object();
  out["name"] = display.name;
  out["adapter"] = display.adapter;
  out["primary"] = display.primary;
  out["width"] = display.width;
  out["height"] = display.height;
  out["hz"] = display.hz;
  out["max_hz"] = display.max_hz;
  return out;
}

}  // namespace vq::sys
