// The fixes of other programs' settings: hardware acceleration in the settings files of four apps
// and back on in Edge, one NVIDIA driver setting per id (the DLSS preset among them), the NVIDIA
// overlay's recording switches by their hot keys, and Battlefield 6's files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "fixes/fix_context.h"
#include "fixes/fix_reply.h"

namespace vq::fixes {

struct HardwareAccelerationApp {
  std::string_view id;
  std::string_view label;
  std::string_view process;
  enum class Format { local_state, discord_settings, spotify_prefs } format;
};

// The app of a "hwacc_" id other than Edge's.
const HardwareAccelerationApp* find_hardware_acceleration_app(std::string_view id);

// The settings file's new content with hardware acceleration off, or the reason it cannot be made.
base::Result<std::string> hardware_acceleration_off(const HardwareAccelerationApp& app,
                                                    std::string_view text);

// The ids of this family: the exact ones, one "bf6:" id for each option of the game's table, and
// every driver setting's.
std::vector<std::string> app_fix_ids();

// The fixes of exact ids of this family, the "bf6:" ones included.
std::optional<FixOutcome> apply_app_fix(FixContext& context, std::string_view id);
// The ids tried after every exact id: "nv_" driver settings and unknown "hwacc_" apps.
std::optional<FixOutcome> apply_prefixed_fix(FixContext& context, std::string_view id);

}  // namespace vq::fixes
