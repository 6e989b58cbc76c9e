// The HID interfaces of the PC as HID.dll describes them, in raw records; HID.dll is loaded on
// first use. Reading the records is left to the callers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vq::sys {

inline constexpr std::size_t kHidAttributesBytes = 12;
inline constexpr std::size_t kHidCapsBytes = 64;

struct HidInterfaceRecord {
  std::string path;
  std::string attributes;  // HIDD_ATTRIBUTES: size, vendor id, product id, version
  std::string caps;        // HIDP_CAPS: usage, usage page, report lengths…
  std::string product;     // the product text; empty when the device gives none
};

// Every HID interface that opens for attribute queries and gives its attributes and capabilities, in
// enumeration order. Empty without HID.dll or SetupAPI.
std::vector<HidInterfaceRecord> list_hid_interfaces();

// Asks the driver of an open HID device to keep `count` input reports; false when it refuses.
bool set_hid_input_buffers(void* device, std::uint32_t count);

}  // namespace vq::sys
