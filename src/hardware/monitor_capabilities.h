// The monitors' capabilities as GET /api/devices reports them: what each monitor declares in its
// EDID, whether Windows runs it in HDR, whether it supports variable refresh, and tips.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace vq::hardware {

// One monitor as read from Windows, with its EDID summary (see edid_summary.h).
struct MonitorReading {
  std::string device;
  bool primary = false;
  std::string description;
  base::Json edid = base::Json::object();
};

// {items, windows_vrr}: the handler of GET /api/devices, read from this PC.
base::Json display_devices();

// The two parts of a monitor's device-interface path that name its registry key under
// Enum\DISPLAY; nothing when the path is not of that shape.
std::optional<std::pair<std::string, std::string>> monitor_registry_ids(std::string_view interface_path);

// Whether the DirectX user settings text turns the variable-refresh optimisation on.
bool windows_vrr_enabled(const std::optional<std::string>& settings);

// {device, primary, name, EDID facts…, hdr_on, vrr, vrr_range, tips}.
base::Json monitor_item(const MonitorReading& monitor, const std::map<std::string, bool>& hdr_by_output);

base::Json devices_reply(const std::vector<MonitorReading>& monitors,
                         const std::map<std::string, bool>& hdr_by_output, bool windows_vrr);

}  // namespace vq::hardware
