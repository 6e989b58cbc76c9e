/*
 * Fills a FixServices with callbacks that read through the checks, driver and tweaks code and
 * convert the results into the fixes' own types. The lambdas capture nothing, so they stay valid
 * after this function returns. Those for the tweaks all work on the state that slim_state() gives.
 */
#include "fixes/program_services.h"

#include "base/json_lookup.h"
#include "checks/check_facts.h"
#include "checks/device_queries.h"
#include "checks/power_plans.h"
#include "driver/amd_adapter.h"
#include "tweaks/slim_apply.h"
#include "tweaks/slim_state.h"
#include "tweaks/slim_status.h"

namespace vq::fixes {

FixServices program_fix_services() {
  FixServices services;
  services.active_power_scheme = [] {
    auto scheme = checks::active_power_scheme();
    return scheme ? std::optional(PowerScheme{scheme->guid, scheme->name}) : std::nullopt;
  };
  services.processor_max_state = [] { return checks::processor_max_state(); };
  // The keys pass through unchanged, since run_power_plan matches them against
  // PowerTuningRow::value_key.
  services.current_power_values = [] {
    PowerValues values;
    for (const checks::PowerValue& value : checks::current_power_values())
      values.emplace_back(value.key, value.ac);
    return values;
  };
  services.is_dual_ccd_x3d = [](const std::string& cpu) { return checks::is_dual_ccd_x3d(cpu); };
  services.msi_devices = []() -> std::optional<std::vector<MsiCandidate>> {
    const auto read = checks::msi_mode_devices();
    // An empty optional says that the devices could not be read; an empty list says that there are
    // none to offer. The adapter callback below keeps the same distinction.
    if (!read) return std::nullopt;
    std::vector<MsiCandidate> devices;
    for (const checks::MsiDevice& device : *read)
      devices.push_back({device.label, device.path, device.enabled});
    return devices;
  };
  services.nic_changes = []() -> std::optional<std::vector<NicChange>> {
    const auto read = checks::nic_power_values();
    if (!read) return std::nullopt;
    std::vector<NicChange> changes;
    for (const checks::NicValueChange& change : read->items)
      changes.push_back({change.adapter, change.key, change.name, change.current, change.want});
    return changes;
  };
  services.amd_adapter_key = [] { return driver::find_amd_adapter_key(); };
  // A status being built is waited for: an item is never skipped for want of it. A kept status that
  // could not read the services is read again, since an undo cannot go on without them.
  services.tweaks.status = []() -> std::optional<base::Json> {
    base::Json status = tweaks::slim_status_waiting(tweaks::slim_state(), false, false);
    // Only an explicit false causes the second read: an empty optional does not compare equal to
    // false.
    if (base::json_bool(base::json_member(status, "services_read")) == false)
      status = tweaks::slim_status_waiting(tweaks::slim_state(), true, false);
    // There is no third attempt: a status with `items` is returned even if its services are still
    // unread.
    if (!status.is_object() || !status.contains("items")) return std::nullopt;
    return status;
  };
  // Here an empty optional means success and a text is the error, the reverse of the status
  // callback.
  services.tweaks.apply = [](const base::Json& item, std::string_view target) -> std::optional<std::string> {
    const base::Result<void> applied = tweaks::slim_apply_item(tweaks::slim_state(), item, target);
    // The state is saved before the result is looked at, so also after a failed item.
    tweaks::slim_state_save(tweaks::slim_state());
    if (!applied) return applied.error();
    return std::nullopt;
  };
  services.tweaks.clear_status_cache = [] { tweaks::forget_slim_status(tweaks::slim_state()); };
  return services;
}

}  // namespace vq::fixes
