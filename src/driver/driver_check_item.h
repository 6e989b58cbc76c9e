// One NVIDIA driver check row: the shown value with where it comes from, the action the row offers
// (a driver fix, the NVIDIA App, or none) and the sentence that goes with it.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "common/check_rows.h"

namespace vq::driver {

inline constexpr std::string_view kDriverCategory = "Panel de control de NVIDIA (configuración 3D)";

// The rows of one run of the driver checks and the fixes the driver refused before.
struct DriverItemContext {
  std::vector<base::Json> rows;
  const std::set<std::string>& refused;
};

struct DriverCheckItem {
  std::string_view id;
  std::string_view name;
  common::CheckStatus status = common::CheckStatus::green;
  std::string value;
  std::optional<std::string> source;  // "global", "predeterminado", "vequara" or another word
  std::string rec;
  std::string detail;
  std::optional<std::string_view> fix_key;
};

// {type open, label "Abrir NVIDIA App", target "nvidia"}.
base::Json open_nvidia_app_action();

// "¿Cambiar en la configuración global de NVIDIA: {label}?" of the fix of that key.
std::string driver_fix_confirm(std::string_view fix_key);

void nvdrs_check_item(DriverItemContext& context, const DriverCheckItem& item);

// How to change by hand a setting the driver refused to let the program change.
std::string_view driver_manual_text(std::string_view fix_key);

// A DLSS preset value as the driver stores it: "Preset K", "Recommended / Latest"...
std::string dlss_preset_value_text(std::uint32_t value);

// "0x" and lower-case hexadecimal digits.
std::string hex_text(std::uint32_t value);

}  // namespace vq::driver
