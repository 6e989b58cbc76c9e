// The desktop apps' hardware acceleration on this PC: each app's settings file, and Edge's policy.
#include "checks/registry_facts.h"
#include "checks/windows_checks.h"
#include "core/registry.h"
#include "core/state_files.h"
#include "tweaks/app_settings_files.h"

namespace vq::checks {

void add_app_acceleration_rows(CheckRun& run) {
  for (const AccelerationApp& app : kAccelerationApps) {
    const auto file = tweaks::hwacc_targets(app.id);
    if (!file) continue;
    std::optional<bool> on;
    // Edge's own policy switches acceleration off whatever its file says.
    if (app.id == "hwacc_edge" &&
        reg_number(core::reg_read_value("HKCU", "Software\\Policies\\Microsoft\\Edge",
                                        "HardwareAccelerationModeEnabled")) == 0u) {
      on = false;
    } else if (const auto text = core::read_file_bytes(*file)) {
      on = app_acceleration_on(app.id, *text);
    }
    if (on) run.add(app_acceleration_row(app, *on));
  }
}

}  // namespace vq::checks
