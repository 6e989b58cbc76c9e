// Driver settings held in a map, for judging rows without a driver.
#pragma once

#include <map>

#include "driver/driver_settings_source.h"

namespace vq::driver {

class FakeDriver final : public DriverSettingsSource {
 public:
  // Global profile values; `location` 0 means the global profile holds it.
  std::map<std::uint32_t, sys::DriverReading> global;

  void set(std::uint32_t id, std::uint32_t value, std::uint32_t location = 0) {
    global[id] = {value, location};
  }

  std::optional<sys::DriverReading> global_setting(std::uint32_t id) override {
    auto found = global.find(id);
    if (found == global.end()) return std::nullopt;
    return found->second;
  }
  std::pair<std::uint32_t, std::string> setting_with_source(std::uint32_t id) override {
    auto read = global_setting(id);
    return {read ? read->value : 0, read && read->location == 0 ? "global" : "predeterminado"};
  }
  std::optional<std::uint32_t> app_profile_value(std::uint32_t) override { return std::nullopt; }
  std::optional<std::string> app_profile_name() override { return std::nullopt; }
  bool global_has_setting(std::uint32_t id) override { return global.count(id) != 0; }
  void close_session() override {}
};

}  // namespace vq::driver
