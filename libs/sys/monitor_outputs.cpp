/*
 * Reads the desktop through two Windows interfaces: EnumDisplayDevicesW lists the attached outputs
 * with their monitors, and the display configuration calls give the HDR state of the active paths.
 * Both identify an output by its GDI device name, so a caller can look up a listed output's device
 * in the HDR map. An output may be in one result and not in the other, since each skips what does
 * not answer.
 */
#include "sys/monitor_outputs.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "core/wide.h"

namespace vq::sys {
namespace {

constexpr DWORD kGetDeviceInterfaceName = 1;  // EDD_GET_DEVICE_INTERFACE_NAME
constexpr UINT32 kAdvancedColorEnabledBit = 1u << 1;

// Windows fills fixed-size fields that end at the first null. Without one, find returns npos and
// min falls back to all N units.
template <std::size_t N>
std::string text_of(const WCHAR (&units)[N]) {
  const std::wstring_view view(units, N);
  return core::from_wide(view.substr(0, std::min(view.find(L'\0'), N)));
}

}  // namespace

std::vector<MonitorOutput> list_monitor_outputs() {
  std::vector<MonitorOutput> outputs;
  DISPLAY_DEVICEW output{};
  output.cb = sizeof(output);
  // Clearing the structure and setting cb again sits in the loop's step, so the continue
  // statements below cannot skip it.
  for (DWORD index = 0; EnumDisplayDevicesW(nullptr, index, &output, 0);
       ++index, output = {}, output.cb = sizeof(output)) {
    if ((output.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) == 0) continue;
    DISPLAY_DEVICEW monitor{};
    monitor.cb = sizeof(monitor);
    // Index 0 under a named output is its first monitor. The flag makes DeviceID the interface
    // path instead of the hardware id.
    if (!EnumDisplayDevicesW(output.DeviceName, 0, &monitor, kGetDeviceInterfaceName)) continue;
    outputs.push_back({text_of(output.DeviceName), (output.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0,
                       text_of(monitor.DeviceString), text_of(monitor.DeviceID)});
  }
  return outputs;
}

std::map<std::string, bool> hdr_enabled_by_output() {
  std::map<std::string, bool> enabled;
  UINT32 path_count = 0;
  UINT32 mode_count = 0;
  if (GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &path_count, &mode_count) != ERROR_SUCCESS)
    return enabled;
  // At least one element, so data() is a usable pointer even when a count is 0.
  std::vector<DISPLAYCONFIG_PATH_INFO> paths(std::max<UINT32>(path_count, 1));
  std::vector<DISPLAYCONFIG_MODE_INFO> modes(std::max<UINT32>(mode_count, 1));
  path_count = static_cast<UINT32>(paths.size());
  mode_count = static_cast<UINT32>(modes.size());
  // The call lowers path_count to the paths actually written, so the loop below goes by it and not
  // by the vector's size. If the configuration has outgrown the buffers meanwhile, the call fails
  // and the map stays empty.
  if (QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &path_count, paths.data(), &mode_count, modes.data(),
                         nullptr) != ERROR_SUCCESS) {
    return enabled;
  }
  for (UINT32 i = 0; i < path_count; ++i) {
    const DISPLAYCONFIG_PATH_INFO& path = paths[i];
    DISPLAYCONFIG_SOURCE_DEVICE_NAME source{};
    source.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME;
    source.header.size = sizeof(source);
    // The name belongs to the path's source and the colour state to its target, so the two
    // requests carry different ids.
    source.header.adapterId = path.sourceInfo.adapterId;
    source.header.id = path.sourceInfo.id;
    if (DisplayConfigGetDeviceInfo(&source.header) != ERROR_SUCCESS) continue;
    DISPLAYCONFIG_GET_ADVANCED_COLOR_INFO color{};
    color.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_ADVANCED_COLOR_INFO;
    color.header.size = sizeof(color);
    color.header.adapterId = path.targetInfo.adapterId;
    color.header.id = path.targetInfo.id;
    if (DisplayConfigGetDeviceInfo(&color.header) != ERROR_SUCCESS) continue;
    // Bit 0 only says that advanced colour is supported: a value of 1 gives false, 3 gives true.
    enabled[text_of(source.viewGdiDeviceName)] = (color.value & kAdvancedColorEnabledBit) != 0;
  }
  return enabled;
}

}  // namespace vq::sys
