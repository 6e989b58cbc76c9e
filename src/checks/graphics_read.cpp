// The graphics sections on this PC: the registry, the displays, the game's settings file and the card.
#include "base/file_path.h"
#include "base/json_lookup.h"
#include "checks/graphics_checks.h"
#include "core/registry.h"
#include "gamesettings/config_text.h"
#include "gamesettings/settings_file_search.h"
#include "hardware/monitor_capabilities.h"
#include "hardware/pcie_slots_report.h"
#include "sys/displays.h"

namespace vq::checks {

namespace {

// A missing value, or one that reg_text gives no text for, becomes an empty string, so the row
// functions that take this text run either way.
std::string directx_settings() {
  return reg_text(core::reg_read_value("HKCU", "Software\\Microsoft\\DirectX\\UserGpuPreferences",
                                       "DirectXUserGlobalSettings"))
      .value_or("");
}

// Builds the preference from `_cfg_prefer` and `_cfg_avoid` in the run's config. An absent or
// wrongly typed member leaves its field at the default, and non-text entries in the avoid list are
// skipped one by one.
gamesettings::ConfigPreference config_preference(const base::Json& config) {
  gamesettings::ConfigPreference preference;
  if (const auto prefer = base::json_text(base::json_member(config, "_cfg_prefer"))) {
    preference.prefer = std::string(*prefer);
  }
  if (const base::Json* avoid = base::json_array(base::json_member(config, "_cfg_avoid"))) {
    for (const base::Json& item : *avoid) {
      if (item.is_string()) preference.avoid.push_back(item.get<std::string>());
    }
  }
  return preference;
}

// The monitor the game's settings file names, when it names one.
std::optional<std::string> game_file_monitor(const base::Json& config) {
  std::optional<std::string> explicit_file;
  if (const auto file = base::json_text(base::json_member(config, "game_config_file")))
    explicit_file = std::string(*file);
  // The explicit file, when configured, goes in together with the preferences; the choice between
  // them is made inside this call. No path, or a file that can't be decoded, ends as "no hint" and
  // not as an error.
  const gamesettings::GameConfigChoice choice =
      gamesettings::choose_game_config_file(explicit_file, config_preference(config));
  if (!choice.path) return std::nullopt;
  const auto text = gamesettings::decode_config_text(base::path_from_utf8(*choice.path));
  if (!text) return std::nullopt;
  return monitor_hint(gamesettings::parse_game_config_lines(*text));
}

}  // namespace

void run_graphics_switch_checks(CheckRun& run) {
  run.add(hags_row(
      core::reg_read_value("HKLM", "SYSTEM\\CurrentControlSet\\Control\\GraphicsDrivers", "HwSchMode")));
  // Read once, so both rows below judge the same text.
  const std::string directx = directx_settings();
  run.add(windowed_optimisations_row(directx));
  run.add(auto_hdr_row(directx));
}

void run_monitor_checks(CheckRun& run) {
  base::Json displays = base::Json::array();
  for (const sys::DisplayInfo& display : sys::list_displays()) displays.push_back(sys::display_json(display));
  run.stage(kMonitorsStage);
  run.displays = labelled_displays(displays, hardware::display_devices());
  // The settings file is searched only when there are two or more displays; with one or none there
  // is nothing to tell apart, and the disk work is skipped.
  const std::optional<std::string> hint =
      run.displays.size() >= 2 ? game_file_monitor(run.config) : std::nullopt;
  const std::optional<DisplayChoice> pick = game_display_choice(run.displays, hint);
  // Must come before the VRR row, which reads the `run.game_display` that this call settles.
  record_game_display(run, pick);
  if (auto row = windows_vrr_row(directx_settings(), run.displays, run.game_display))
    run.add(std::move(*row));
  for (base::Json& row : display_rows(run.displays, pick)) run.add(std::move(row));
}

void run_gpu_checks(CheckRun& run) {
  const GpuSummary gpu = gpu_summary(run.probe, run.nvml_gpu, run.nvml_ok);
  record_gpu(run, gpu);
  std::vector<base::Json> rows = run.nvml_ok ? nvml_driver_rows(run.nvml_gpu) : std::vector<base::Json>();
  // The report sits between the driver rows and the power row, which fixes the order shown.
  // Without NVML it gets an empty object, so whatever `nvml_gpu` holds is not used.
  hardware::pcie_slots_report(run.probe, rows, run.nvml_ok ? run.nvml_gpu : base::Json::object(),
                              run.set_stage);
  if (run.nvml_ok) {
    if (auto power = gpu_power_row(run.nvml_gpu)) rows.push_back(std::move(*power));
  } else {
    for (base::Json& row : other_driver_rows(gpu)) rows.push_back(std::move(row));
  }
  for (base::Json& row : rows) run.add(std::move(row));
}

}  // namespace vq::checks
