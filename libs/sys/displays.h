// The displays attached to the desktop, with their current mode and the highest refresh rate they
// offer at that resolution. Read afresh on every call.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"

namespace vq::sys {

struct DisplayInfo {
  std::string name;     // the Windows device name, such as \\.\DISPLAY1
  std::string adapter;  // the graphics adapter's name
  bool primary = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t hz = 0;
  std::uint32_t max_hz = 0;  // at least `hz`
};

// In the order Windows enumerates the display devices.
std::vector<DisplayInfo> list_displays();

// {name, adapter, primary, width, height, hz, max_hz}.
base::Json display_json(const DisplayInfo& display);

struct DisplayMode {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t hz = 0;
};

// The highest refresh rate among the modes of the current resolution, never below the current one.
std::uint32_t highest_refresh(const DisplayMode& current, std::span<const DisplayMode> modes);

}  // namespace vq::sys
