/*
 * Gathers provider and description of each display-class subkey, lets choose_amd_adapter decide
 * and puts the class path back in front of the name it returns.
 */
#include "core/registry.h"
#include "driver/amd_adapter.h"

namespace vq::driver {

std::optional<std::string> find_amd_adapter_key() {
  std::vector<AdapterEntry> adapters;
  for (std::string& subkey : core::reg_enum_keys("HKLM", kDisplayClassKey)) {
    // Built before subkey is moved into the entry, as both reads need it.
    const std::string path = std::string(kDisplayClassKey) + "\\" + subkey;
    adapters.push_back(AdapterEntry{std::move(subkey), core::reg_read_value("HKLM", path, "ProviderName"),
                                    core::reg_read_value("HKLM", path, "DriverDesc")});
  }
  std::optional<std::string> chosen = choose_amd_adapter(adapters);
  if (!chosen) return std::nullopt;
  return std::string(kDisplayClassKey) + "\\" + *chosen;
}

}  // namespace vq::driver
