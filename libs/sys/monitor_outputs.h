// The display outputs attached to the desktop with the first monitor of each, and whether Windows
// runs each output in HDR. Read afresh on every call.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vq::sys {

struct MonitorOutput {
  std::string device;  // the output's name, such as \\.\DISPLAY1
  bool primary = false;
  std::string description;     // the monitor's description as Windows gives it
  std::string interface_path;  // the monitor's device-interface path
};

// In the outputs' enumeration order; outputs without a monitor are left out.
std::vector<MonitorOutput> list_monitor_outputs();

// Output device name → advanced colour (HDR) enabled, for every active display path that answers;
// a later path of the same name wins. Empty when the display configuration cannot be read.
std::map<std::string, bool> hdr_enabled_by_output();

}  // namespace vq::sys
