// What the driver checks read of the driver's settings, so they can be judged without a driver.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "sys/nvapi_session.h"

namespace vq::driver {

class DriverSettingsSource {
 public:
  virtual ~DriverSettingsSource() = default;
  // A DWORD setting of the global profile with its location.
  virtual std::optional<sys::DriverReading> global_setting(std::uint32_t setting_id) = 0;
  // The global value or the driver's default (0 when none is known), with "global" or "predeterminado".
  virtual std::pair<std::uint32_t, std::string> setting_with_source(std::uint32_t setting_id) = 0;
  // The value the game's application profile itself holds.
  virtual std::optional<std::uint32_t> app_profile_value(std::uint32_t setting_id) = 0;
  virtual std::optional<std::string> app_profile_name() = 0;
  virtual bool global_has_setting(std::uint32_t setting_id) = 0;
  // No driver answers it; kept for sources that can.
  virtual std::optional<bool> optional_flag() { return std::nullopt; }
  virtual void close_session() = 0;
};

// The source of an open session, which the caller keeps.
class SessionSettingsSource final : public DriverSettingsSource {
 public:
  explicit SessionSettingsSource(sys::DriverSession& session) : session_(session) {}
  std::optional<sys::DriverReading> global_setting(std::uint32_t setting_id) override {
    return session_.get_setting(sys::DriverProfile::global, setting_id);
  }
  std::pair<std::uint32_t, std::string> setting_with_source(std::uint32_t setting_id) override {
    sys::SettingSource read = session_.read_setting_source(setting_id);
    return {read.value.value_or(0), std::move(read.source)};
  }
  std::optional<std::uint32_t> app_profile_value(std::uint32_t setting_id) override {
    std::optional<sys::DriverReading> read =
        session_.get_setting(sys::DriverProfile::application, setting_id);
    if (!read || read->location != 0) return std::nullopt;
    return read->value;
  }
  std::optional<std::string> app_profile_name() override { return session_.app_exe(); }
  bool global_has_setting(std::uint32_t setting_id) override {
    return global_setting(setting_id).has_value();
  }
  void close_session() override { session_.close(); }

 private:
  sys::DriverSession& session_;
};

}  // namespace vq::driver
