#include "sys/nvapi_defaults.h"

#include <array>
#include <utility>

namespace vq::sys {
namespace {

struct SettingDefault {
  std::uint32_t setting_id;
  std::uint32_t value;
};

constexpr std::array<SettingDefault, 38> kDefaults = {{
    {0x0005F543, 0},    {0x0019BB68, 0}, {0x002ECAF2, 0}, {0x0064B541, 0},
    {0x00667329, 0},    {0x007BA09E, 0}, {0x0098C1AC, 0}, {0x00A879CF, 0x60925292},
    {0x00AC8497, 4096}, {0x00CE2691, 0}, {0x00E73211, 0}, {0x10111133, 1},
    {0x101E61A9, 0},    {0x104D6667, 0}, {0x1057EB71, 5}, {0x1074C972, 0},
    {0x1075D972, 1},    {0x107D639D, 2}, {0x107EFC5B, 0}, {0x10835000, 0},
    {0x10835002, 0},    {0x10835005, 0}, {0x10835006, 0}, {0x10A879CF, 0},
    {0x10AFB768, 3},  // DLSS Super Resolution mode: the application decides
    {0x10E41DF7, 0},  // DLSS Ray Reconstruction preset: off
    {0x10D2BB16, 0},    {0x10D48A85, 0}, {0x10E41DF3, 0}, {0x10E41E01, 0},
    {0x10E41E02, 0},    {0x10E41E03, 0}, {0x10ECECC9, 0}, {0x2072C5A3, 2},
    {0x20C1221E, 0},    {0x20D690F8, 2}, {0x20FDD1F9, 0}, {0xB0D384C0, 0},
}};

}  // namespace

std::optional<std::uint32_t> driver_setting_default(std::uint32_t setting_id) {
  for (const SettingDefault& known : kDefaults) {
    if (known.setting_id == setting_id) return known.value;
  }
  return std::nullopt;
}

}  // namespace vq::sys
