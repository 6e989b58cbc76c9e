// Reading the records HID.dll and XInput fill in, and what a device path says about a controller.
// Every reader takes the bytes as they came back and gives nothing for a record that is too short.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vq::controller {

struct HidIds {
  std::uint16_t vendor_id = 0;
  std::uint16_t product_id = 0;
};
std::optional<HidIds> read_hid_attributes(std::string_view attributes);

struct HidCaps {
  std::uint16_t usage = 0;
  std::uint16_t usage_page = 0;
  std::uint16_t input_report_length = 0;
};
std::optional<HidCaps> read_hid_caps(std::string_view caps);

// Joystick, game pad or multi-axis controller of the generic desktop page.
bool is_game_controller(const HidCaps& caps);

struct XInputIds {
  std::uint16_t vendor_id = 0;
  std::uint16_t product_id = 0;
  bool wireless = false;
};
std::optional<XInputIds> read_xinput_extended_caps(std::string_view record);

// "bt" when the path names the Bluetooth HID service or a Bluetooth enumerator, else "usb".
std::string_view hid_connection(std::string_view path);

// The HID interface that XInput also serves ("ig_" in its path).
bool is_xinput_interface(std::string_view path);

}  // namespace vq::controller
