// The checks of "Windows y modo juego" in the analysis' second, third and fourth sections: game mode,
// Game Bar captures, the desktop apps' hardware acceleration, MPO, the multimedia scheduler's games
// profile, USB selective suspend, pointer acceleration, transparency, Defender's exclusions, interrupt
// mode (a row of "Gráficos y pantalla"), Steam, core isolation, VBS and the hypervisor.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "checks/check_run.h"
#include "checks/device_queries.h"
#include "checks/power_plans.h"
#include "checks/registry_facts.h"

namespace vq::checks {

// The desktop apps whose hardware acceleration is checked, in the order of their rows.
struct AccelerationApp {
  std::string_view id;
  std::string_view name;
  std::string_view process;
  std::string_view note;
};
extern const std::array<AccelerationApp, 5> kAccelerationApps;

// Reads the machine and appends the rows of each section.
void run_windows_checks(CheckRun& run);
void run_interrupt_checks(CheckRun& run);
void run_security_checks(CheckRun& run);

// The `hwacc_` rows of the apps whose settings file is found, in the table's order.
void add_app_acceleration_rows(CheckRun& run);

base::Json game_mode_row(const RegRead& auto_game_mode);
base::Json game_dvr_row(const RegRead& historical, const RegRead& app_capture, const RegRead& game_dvr);

// Whether an app's settings text says acceleration is on; nothing when the text does not parse.
std::optional<bool> app_acceleration_on(std::string_view id, std::string_view settings);
base::Json app_acceleration_row(const AccelerationApp& app, bool on);

base::Json mpo_row(const RegRead& overlay_test_mode, const RegRead& disable_overlays);

struct MmcssFacts {
  RegRead responsiveness;  // SystemResponsiveness
  RegRead throttling;      // NetworkThrottlingIndex
  RegRead gpu_priority;
  RegRead priority;
  RegRead scheduling;  // Scheduling Category
  RegRead sfio;        // SFIO Priority
};
base::Json mmcss_row(const MmcssFacts& facts);

base::Json usb_suspend_row(const PlanSetting& setting);
base::Json mouse_row(const RegRead& speed, const RegRead& threshold1, const RegRead& threshold2);
base::Json transparency_row(const RegRead& enable_transparency);

// The folders Defender should leave alone and those of them it does not yet.
struct DefenderState {
  std::vector<std::string> wanted;
  std::vector<std::string> missing;
};
base::Json defender_row(const std::optional<DefenderState>& state);

base::Json msi_row(const std::optional<std::vector<MsiDevice>>& devices);
base::Json steam_row();
base::Json core_isolation_row(const RegRead& hvci_enabled, const base::Json& probe);
// Nothing when the probe has no VBS status.
std::optional<base::Json> vbs_row(const base::Json& probe);
std::optional<base::Json> hypervisor_row(const base::Json& probe);

}  // namespace vq::checks
