// The network section on this PC.
#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/unicode.h"
#include "checks/network_checks.h"
#include "checks/power_plans.h"
#include "core/child_process.h"
#include "core/processes.h"
#include "core/registry.h"

namespace vq::checks {

namespace {

constexpr std::uint64_t kQuerySecs = 10;
// Prints one policy name per line, and only for a policy whose name starts with VQControl_ and
// that carries 46 in either of the two DSCP properties. Lookup errors are silenced inside the
// script, so a PC without such a policy gives empty text rather than an error message.
constexpr std::string_view kQosScript =
    "Get-NetQosPolicy -PolicyStore ActiveStore -ErrorAction SilentlyContinue | Where-Object { $_.Name -like "
    "'VQControl_*' -and ($_.DSCPValue -eq 46 -or $_.DSCPAction -eq 46) } | ForEach-Object { $_.Name }";

PlanSetting wifi_power_setting() {
  const core::CmdOutput out = core::run_program(
      "powercfg",
      {"/query", "SCHEME_CURRENT", std::string(kWirelessSubgroup), std::string(kWirelessPowerSaving)},
      kQuerySecs);
  return plan_setting_of(out.code, out.text);
}

}  // namespace

void run_network_checks(CheckRun& run) {
  // A probe without a "net" object is replaced by an empty object, so the row builders below still
  // get an object to read.
  const base::Json* probed = base::json_object(base::json_member(run.probe, "net"));
  const base::Json net = probed != nullptr ? *probed : base::Json::object();
  const base::Json* gateway = base::json_member(net, "Gateway");
  run.info["gateway"] = gateway != nullptr ? *gateway : base::Json(nullptr);

  run.add(net_type_row(net));
  if (auto row = net_speed_row(net)) run.add(std::move(*row));
  run.add(nic_tune_row(nic_power_values()));
  // Exit code and text go on together, so qos_row can tell a run that failed from one that found
  // no policy.
  const core::CmdOutput qos =
      core::run_program("powershell", {"-NoProfile", "-Command", std::string(kQosScript)}, kQuerySecs);
  run.add(qos_row(qos.code, qos.text));
  // The policy key's value goes first and the ordinary setting's second. Both arguments are read
  // the same way, so nothing would flag a swap.
  run.add(p2p_row(core::reg_read_value("HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\DeliveryOptimization",
                                       "DODownloadMode"),
                  core::reg_read_value(
                      "HKLM", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeliveryOptimization\\Config",
                      "DODownloadMode")));
  std::vector<std::string> running;
  for (const core::ProcInfo& process : core::list_processes_detailed())
    running.push_back(base::to_lower_utf8(process.name));
  // The running names were lowercased above. The lambda hands detected_suites a way to read a
  // service's Start value, so this function needs no list of services of its own.
  run.add(bloat_row(detected_suites(running, [](std::string_view service) {
    return core::reg_read_value("HKLM", "SYSTEM\\CurrentControlSet\\Services\\" + std::string(service),
                                "Start");
  })));
  // Last, and behind the Wi-Fi test, so that powercfg is not started for a wired connection.
  if (base::json_truthy(net) && is_wifi(net)) run.add(wifi_power_row(wifi_power_setting()));
}

}  // namespace vq::checks
