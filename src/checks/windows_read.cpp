// The Windows sections on this PC: registry values, powercfg, Defender and the PCI devices.
#include <filesystem>
#include <system_error>

#include "base/file_path.h"
#include "checks/defender_exclusions.h"
#include "checks/power_plans.h"
#include "checks/windows_checks.h"
#include "core/child_process.h"
#include "core/environment.h"
#include "core/registry.h"

namespace vq::checks {

namespace {

constexpr std::uint64_t kUsbQuerySecs = 10;
constexpr std::string_view kGameDvrKey = "Software\\Microsoft\\Windows\\CurrentVersion\\GameDVR";
constexpr std::string_view kDwmKey = "SOFTWARE\\Microsoft\\Windows\\Dwm";
constexpr std::string_view kSystemProfileKey =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Multimedia\\SystemProfile";
constexpr std::string_view kGamesTaskKey =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Multimedia\\SystemProfile\\Tasks\\Games";
constexpr std::string_view kMouseKey = "Control Panel\\Mouse";
constexpr std::string_view kHvciKey =
    "SYSTEM\\CurrentControlSet\\Control\\DeviceGuard\\Scenarios\\HypervisorEnforcedCodeIntegrity";

RegRead hkcu(std::string_view key, std::string_view name) { return core::reg_read_value("HKCU", key, name); }
RegRead hklm(std::string_view key, std::string_view name) { return core::reg_read_value("HKLM", key, name); }

PlanSetting usb_suspend_setting() {
  const core::CmdOutput out = core::run_program(
      "powercfg", {"/query", "SCHEME_CURRENT", std::string(kUsbSubgroup), std::string(kUsbSelectiveSuspend)},
      kUsbQuerySecs);
  return plan_setting_of(out.code, out.text);
}

bool steam_installed() {
  const std::string folder = core::env_var("ProgramFiles(x86)").value_or("");
  const std::string path = folder.empty() ? "Steam\\steam.exe" : folder + "\\Steam\\steam.exe";
  std::error_code error;
  return std::filesystem::is_regular_file(base::path_from_utf8(path), error);
}

}  // namespace

void run_windows_checks(CheckRun& run) {
  run.add(game_mode_row(hkcu("Software\\Microsoft\\GameBar", "AutoGameModeEnabled")));
  run.add(game_dvr_row(hkcu(kGameDvrKey, "HistoricalCaptureEnabled"), hkcu(kGameDvrKey, "AppCaptureEnabled"),
                       hkcu("System\\GameConfigStore", "GameDVR_Enabled")));
  add_app_acceleration_rows(run);
  run.add(mpo_row(hklm(kDwmKey, "OverlayTestMode"), hklm(kDwmKey, "DisableOverlays")));
  run.add(mmcss_row(MmcssFacts{
      hklm(kSystemProfileKey, "SystemResponsiveness"), hklm(kSystemProfileKey, "NetworkThrottlingIndex"),
      hklm(kGamesTaskKey, "GPU Priority"), hklm(kGamesTaskKey, "Priority"),
      hklm(kGamesTaskKey, "Scheduling Category"), hklm(kGamesTaskKey, "SFIO Priority")}));
  run.add(usb_suspend_row(usb_suspend_setting()));
  run.add(mouse_row(hkcu(kMouseKey, "MouseSpeed"), hkcu(kMouseKey, "MouseThreshold1"),
                    hkcu(kMouseKey, "MouseThreshold2")));
  run.add(transparency_row(
      hkcu("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", "EnableTransparency")));
  run.add(defender_row(defender_exclusion_state(run.info)));
}

void run_interrupt_checks(CheckRun& run) { run.add(msi_row(msi_mode_devices())); }

void run_security_checks(CheckRun& run) {
  if (steam_installed()) run.add(steam_row());
  run.add(core_isolation_row(hklm(kHvciKey, "Enabled"), run.probe));
  if (auto row = vbs_row(run.probe)) run.add(std::move(*row));
  if (auto row = hypervisor_row(run.probe)) run.add(std::move(*row));
}

}  // namespace vq::checks
