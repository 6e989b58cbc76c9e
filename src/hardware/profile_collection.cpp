#include "base/clock.h"
#include "core/child_process.h"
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

struct ScriptReading {
  std::optional<base::Json> facts;  // an object with something in it
  std::string failure;
};

// The collection script, run as run_powershell_json runs a script, but keeping what PowerShell said
// when it gave no facts: a PC whose Windows could not be read must not look like one without parts.
ScriptReading run_profile_script() {
  std::string script(core::kPowerShellJsonPreamble);
  script += embedded::profile_script();
  const core::CmdOutput output =
      core::run_program("powershell",
                        {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-EncodedCommand",
                         core::powershell_encoded_command(script)},
                        kScriptLimitSecs);
  std::optional<base::Json> facts = core::printed_json(output.text);
  if (facts && facts->is_object() && !facts->empty()) return {std::move(facts), {}};
  return {std::nullopt, script_failure(output.code, output.text)};
}

base::Json display_list() {
  base::Json displays = base::Json::array();
  for (const sys::DisplayInfo& display : sys::list_displays()) displays.push_back(sys::display_json(display));
  return displays;
}

}  // namespace

CollectedProfile collect_sysinfo(const base::Json& config, const base::Json& nvml,
                                 const base::Json& disk_results) {
  ProfileInputs inputs;
  ScriptReading script = run_profile_script();
  bool answered = script.facts.has_value();
  inputs.script = answered ? std::move(*script.facts) : base::Json::object();
  inputs.nvml = nvml.is_object() ? nvml : base::Json::object();
  inputs.disk_results = disk_results;
  inputs.displays = display_list();
  inputs.devices = display_devices();
  inputs.secure_boot = core::reg_read_value("HKLM", kSecureBootKey, "UEFISecureBootEnabled");
  inputs.microcode = core::reg_read_value("HKLM", kProcessorKey, "Update Revision");
  inputs.firmware = core::firmware_type();
  inputs.cod = game_installs(config);
  inputs.time = std::max(0.0, base::now_unix_secs());
  base::Json profile = assemble_profile(inputs);
  // PowerShell can run while every hardware query of Windows fails: the script then prints its object
  // with each field empty, which is no reading of the PC either.
  if (answered && !profile_found_parts(profile)) {
    answered = false;
    script.failure = no_parts_failure();
  }
  if (!answered) profile["error"] = script.failure;
  return {std::move(profile), answered, std::move(script.failure)};
}

}  // namespace vq::hardware
