// The checks of "Gráficos y pantalla": the Windows graphics switches, the refresh rate of every monitor,
// the graphics driver, Resizable BAR and the GPU power limit. On the way they settle which monitor the
// game runs on and which card is the main one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "checks/check_facts.h"
#include "checks/check_run.h"
#include "checks/registry_facts.h"

namespace vq::checks {

inline constexpr std::string_view kMonitorsStage = "monitores";

// Reads the machine and appends the rows of each section.
void run_graphics_switch_checks(CheckRun& run);
void run_monitor_checks(CheckRun& run);
void run_gpu_checks(CheckRun& run);

base::Json hags_row(const RegRead& hw_sch_mode);
// From the DirectX user settings text.
base::Json windowed_optimisations_row(std::string_view directx);
base::Json auto_hdr_row(std::string_view directx);

// Each display with its `label`: the monitor's friendly name from `devices` ({items: [{device, name}]}),
// else its adapter, else its device name.
base::Json labelled_displays(const base::Json& displays, const base::Json& devices);

// The game's monitor setting among the entries of its settings file.
std::optional<std::string> monitor_hint(const std::vector<base::Json>& entries);

// Writes info `game_monitor` and keeps the pick in the run.
void record_game_display(CheckRun& run, const std::optional<DisplayChoice>& pick);

// Windows VRR (only for a monitor of 120 Hz or more) and one row per display.
std::optional<base::Json> windows_vrr_row(std::string_view directx, const base::Json& displays,
                                          const std::optional<std::size_t>& game_display);
std::vector<base::Json> display_rows(const base::Json& displays, const std::optional<DisplayChoice>& pick);

// The main graphics card.
struct GpuSummary {
  std::string vendor = "other";  // "nvidia", "amd", "intel" or "other"
  base::Json main;               // the chosen entry of the probe's `gpus`, or null
  std::string name;
  base::Json vram_gb;  // one decimal, or null
};
GpuSummary gpu_summary(const base::Json& probe, const base::Json& nvml_gpu, bool nvml_ok);

// info `gpu_vendor`, `gpu_name`, `vram_gb` and `displays`.
void record_gpu(CheckRun& run, const GpuSummary& gpu);

// The rows of an NVIDIA card read through NVML; `gpu_power` comes after the PCIe report's row.
std::vector<base::Json> nvml_driver_rows(const base::Json& nvml_gpu);
std::optional<base::Json> gpu_power_row(const base::Json& nvml_gpu);
// The rows without NVML: AMD's driver and Smart Access Memory, or one generic row.
std::vector<base::Json> other_driver_rows(const GpuSummary& gpu);

}  // namespace vq::checks
