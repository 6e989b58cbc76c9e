#include "base/clock.h"
#include "core/environment.h"
#include "core/powershell.h"
#include "core/registry.h"
#include "embedded/profile_script.h"
#include "hardware/game_installs.h"
#include "hardware/machine_profile.h"
#include "hardware/monitor_capabilities.h"
#include "sys/displays.h"

namespace vq::hardware {
namespace {

constexpr std::uint64_t kScriptLimitSecs = 90;
constexpr std::string_view kSecureBootKey = "SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State";
constexpr std::string_view kProcessorKey = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

base::Json display_list() {
  base::Json displays = base::Json::array();
  for (const sys::DisplayInfo& display : sys::list_displays()) displays.push_back(sys::display_json(display));
  return displays;
}

}  // namespace

CollectedProfile collect_sysinfo(const base::Json& config, const base::Json& nvml,
                                 const base::Json& disk_results) {
  ProfileInputs inputs;
  std::optional<base::Json> script = core::run_powershell_json(embedded::profile_script(), kScriptLimitSecs);
  const bool answered = script && script->is_object() && !script->empty();
  inputs.script = answered ? std::move(*script) : base::Json::object();
  inputs.nvml = nvml.is_object() ? nvml : base::Json::object();
  inputs.disk_results = disk_results;
  inputs.displays = display_list();
  inputs.devices = display_devices();
  inputs.secure_boot = core::reg_read_value("HKLM", kSecureBootKey, "UEFISecureBootEnabled");
  inputs.microcode = core::reg_read_value("HKLM", kProcessorKey, "Update Revision");
  inputs.firmware = core::firmware_type();
  inputs.cod = game_installs(config);
  inputs.time = std::max(0.0, base::now_unix_secs());
  return {assemble_profile(inputs), answered};
}

}  // namespace vq::hardware
