// The NVIDIA driver fixes: one-click changes of the driver's global profile, each under the key of
// the check it answers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace vq::driver {

struct DriverSettingValue {
  std::uint32_t setting_id;
  std::uint32_t value;
};

struct DriverFix {
  std::string_view key;
  std::span<const DriverSettingValue> settings;  // written in this order
  std::string_view label;                        // setting → value, in the control panel's words
};

// Every fix, in table order.
std::span<const DriverFix> driver_fixes();

// The fix of exactly this key.
const DriverFix* find_driver_fix(std::string_view key);

}  // namespace vq::driver
