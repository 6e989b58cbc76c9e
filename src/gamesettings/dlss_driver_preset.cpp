#include "gamesettings/dlss_state.h"
#include "sys/nvapi_session.h"

namespace vq::gamesettings {
namespace {

constexpr std::uint32_t kDlssSrOverrideSetting = 0x10E41E01;
constexpr std::uint32_t kDlssSrPresetSetting = 0x10E41DF3;

DriverPresetReading read_driver_preset() {
  DriverPresetReading reading;
  auto session = sys::nvapi_open_session({});
  if (!session) return reading;
  if (const auto on = session->get_setting(sys::DriverProfile::global, kDlssSrOverrideSetting))
    reading.override_switch = on->value;
  if (const auto preset = session->get_setting(sys::DriverProfile::global, kDlssSrPresetSetting))
    reading.selection = preset->value;
  session->close();
  return reading;
}

}  // namespace

std::pair<char, bool> current_dlss_preset_letter(const DlssState& state) {
  return preset_letter_from_driver(read_driver_preset(), state.upscaler_mode, state.dlss_model);
}

}  // namespace vq::gamesettings
