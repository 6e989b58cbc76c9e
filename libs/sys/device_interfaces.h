// The device interfaces of one interface class that are present now, found through SetupAPI, which
// is loaded on first use.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vq::sys {

struct InterfaceClass {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};
};

// {F18A0E88-C30C-11D0-8815-00A0C906BED8}
inline constexpr InterfaceClass kUsbHubInterface{
    0xF18A0E88, 0xC30C, 0x11D0, {0x88, 0x15, 0x00, 0xA0, 0xC9, 0x06, 0xBE, 0xD8}};

// At most this many interfaces of one class are looked at.
inline constexpr std::uint32_t kMaxInterfacesPerClass = 256;

// The device paths in enumeration order; empty when SetupAPI is missing or the class has none.
std::vector<std::string> list_device_interfaces(const InterfaceClass& interface_class);

}  // namespace vq::sys
