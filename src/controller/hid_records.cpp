/*
 * Picks 16-bit fields out of raw HID and XInput records by byte offset, and classifies device
 * paths by the marker text found in them. The three record readers share one bounds-checked loader
 * and give a result only when all the fields they need could be read, so a caller can treat it as
 * complete.
 */
#include "controller/hid_records.h"

#include <array>
#include <cstring>
#include <string>

namespace vq::controller {
namespace {

constexpr std::size_t kAttributesVendorOffset = 4;
constexpr std::size_t kAttributesProductOffset = 6;
constexpr std::size_t kCapsUsageOffset = 0;
constexpr std::size_t kCapsUsagePageOffset = 2;
constexpr std::size_t kCapsInputLengthOffset = 4;
constexpr std::size_t kXInputFlagsOffset = 2;
constexpr std::size_t kXInputVendorOffset = 20;
constexpr std::size_t kXInputProductOffset = 22;
constexpr std::uint16_t kXInputWirelessFlag = 0x0002;

constexpr std::uint16_t kGenericDesktopPage = 0x01;
constexpr std::array<std::uint16_t, 3> kControllerUsages{0x04, 0x05, 0x08};

// Searched for in a lower-cased path, so an upper-case letter in a mark would never match.
constexpr std::array<std::string_view, 4> kBluetoothMarks{"00001124-0000-1000-8000-00805f9b34fb", "bthenum",
                                                          "bthledevice", "_vid&0002"};

std::optional<std::uint16_t> read_u16(std::string_view bytes, std::size_t offset) {
  // The subtraction runs only once the offset is known not to be past the end, so the unsigned
  // difference cannot wrap. At offset 6, a 7-byte record gives nothing and an 8-byte one gives a
  // value.
  if (offset > bytes.size() || bytes.size() - offset < 2) return std::nullopt;
  std::uint16_t value = 0;
  // Copied because the bytes may sit at any alignment; the value takes the machine's own byte
  // order.
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Only A to Z change, whatever the locale, so the bytes of non-ASCII characters pass through
    // untouched.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

std::optional<HidIds> read_hid_attributes(std::string_view attributes) {
  const auto vendor = read_u16(attributes, kAttributesVendorOffset);
  const auto product = read_u16(attributes, kAttributesProductOffset);
  if (!vendor || !product) return std::nullopt;
  return HidIds{*vendor, *product};
}

std::optional<HidCaps> read_hid_caps(std::string_view caps) {
  const auto usage = read_u16(caps, kCapsUsageOffset);
  const auto page = read_u16(caps, kCapsUsagePageOffset);
  const auto length = read_u16(caps, kCapsInputLengthOffset);
  if (!usage || !page || !length) return std::nullopt;
  return HidCaps{*usage, *page, *length};
}

bool is_game_controller(const HidCaps& caps) {
  if (caps.usage_page != kGenericDesktopPage) return false;
  for (const std::uint16_t usage : kControllerUsages) {
    if (caps.usage == usage) return true;
  }
  return false;
}

std::optional<XInputIds> read_xinput_extended_caps(std::string_view record) {
  const auto flags = read_u16(record, kXInputFlagsOffset);
  const auto vendor = read_u16(record, kXInputVendorOffset);
  const auto product = read_u16(record, kXInputProductOffset);
  if (!flags || !vendor || !product) return std::nullopt;
  // Other flag bits are masked out: 0x0006 means wireless, 0x0004 does not.
  return XInputIds{*vendor, *product, (*flags & kXInputWirelessFlag) != 0};
}

std::string_view hid_connection(std::string_view path) {
  const std::string lower = ascii_lower(path);
  for (const std::string_view mark : kBluetoothMarks) {
    if (lower.find(mark) != std::string::npos) return "bt";
  }
  return "usb";
}

bool is_xinput_interface(std::string_view path) { return ascii_lower(path).find("ig_") != std::string::npos; }

}  // namespace vq::controller
