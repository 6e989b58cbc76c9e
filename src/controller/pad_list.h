// The controllers found, as one list: the XInput slots first, each matched to the HID interface XInput
// serves it through, then the HID game controllers that XInput does not reach.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"

namespace vq::controller {

// One HID game-controller interface.
struct HidPad {
  std::string path;
  std::string product;  // possibly empty
  std::string conn;     // "usb" or "bt"
  std::uint16_t vendor_id = 0;
  std::uint16_t product_id = 0;
  std::uint16_t input_report_length = 0;
  bool xinput_compatible = false;
};

// One XInput slot with a controller on it.
struct XInputSlot {
  std::uint32_t slot = 0;  // 0 to 3
  bool has_ids = false;    // the extended capabilities answered
  std::uint16_t vendor_id = 0;
  std::uint16_t product_id = 0;
  bool wireless = false;
};

struct PadDevice {
  std::optional<HidPad> hid;          // absent for XInput controllers
  base::Json object;                  // the device object of the page and the stored results
  std::optional<std::uint32_t> slot;  // present exactly for XInput controllers
};

using UsbRates = std::map<std::pair<std::uint16_t, std::uint16_t>, std::int64_t>;

struct PadScan {
  UsbRates usb_rates;
  bool xinput = false;  // XInput could be loaded
  std::vector<PadDevice> devices;
};

std::vector<PadDevice> build_pad_list(const std::vector<XInputSlot>& slots, const std::vector<HidPad>& hid);

// The device objects alone, in list order.
base::Json pad_objects(const std::vector<PadDevice>& devices);

}  // namespace vq::controller
