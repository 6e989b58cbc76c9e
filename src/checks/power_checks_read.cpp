// The power-plan sections on this PC.
#include "base/json_lookup.h"
#include "base/unicode.h"
#include "checks/check_facts.h"
#include "checks/power_checks.h"
#include "core/registry.h"
#include "hardware/cpu_topology.h"

namespace vq::checks {

namespace {

// The existence of this key is the whole test for the driver; no value under it is read.
constexpr std::string_view kX3dDriverKey = "SYSTEM\\CurrentControlSet\\Services\\amd3dvcache";
constexpr std::string_view kRebootRequiredKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate\\Auto Update\\RebootRequired";
constexpr std::string_view kRebootPendingKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\RebootPending";

// Gives an empty string when the info has no CPU text, so callers need no check of their own.
std::string cpu_name(const CheckRun& run) {
  return std::string(base::json_text(base::json_member(run.info, "cpu")).value_or(""));
}

}  // namespace

// Any other processor gets no row here, not even a passing one.
void run_x3d_checks(CheckRun& run) {
  if (is_dual_ccd_x3d(cpu_name(run))) run.add(x3d_driver_row(core::hklm_key_exists(kX3dDriverKey)));
}

void run_power_checks(CheckRun& run) {
  const std::string cpu = cpu_name(run);
  const std::optional<PowerScheme> scheme = active_power_scheme();
  // An unreadable scheme leaves `run.power_scheme` as it was, while the rows below still receive
  // the empty optional.
  if (scheme) run.power_scheme = scheme->guid;
  if (is_dual_ccd_x3d(cpu)) {
    run.add(x3d_power_plan_row(scheme));
  } else {
    const base::Json* probe_cpu = base::json_member(run.probe, "cpu");
    // A count the probe lacks stays empty instead of becoming 0, which would read as a real core
    // count.
    const auto count = [&](std::string_view key) -> std::optional<std::int64_t> {
      if (const auto value = base::json_uint(base::json_member(probe_cpu, key)))
        return static_cast<std::int64_t>(*value);
      return std::nullopt;
    };
    // The vendor test comes first, so the topology is worked out for Intel names only.
    const bool hybrid = base::to_upper_utf8(cpu).find("INTEL") != std::string::npos &&
                        is_hybrid_intel(cpu, hardware::cpu_topology(cpu, count("NumberOfCores"),
                                                                    count("NumberOfLogicalProcessors")));
    run.add(power_plan_row(scheme, current_power_values(), hybrid));
  }
  // `first` is the plugged-in value of the (AC, DC) pair; the battery value is not judged.
  const auto state = processor_max_state();
  if (auto row = cpu_max_state_row(state ? std::optional(state->first) : std::nullopt))
    run.add(std::move(*row));
  // Either key is enough for a pending restart, and the row is added in both cases.
  run.add(reboot_row(core::hklm_key_exists(kRebootRequiredKey) || core::hklm_key_exists(kRebootPendingKey)));
}

}  // namespace vq::checks
