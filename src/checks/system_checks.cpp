#include "checks/system_checks.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "base/file_path.h"
#include "checks/amd_driver_checks.h"
#include "checks/check_run.h"
#include "checks/game_config_checks.h"
#include "checks/graphics_checks.h"
#include "checks/memory_storage_checks.h"
#include "checks/network_checks.h"
#include "checks/nvidia_driver_checks.h"
#include "checks/power_checks.h"
#include "checks/requirements_checks.h"
#include "checks/run_frame.h"
#include "checks/windows_checks.h"
#include "common/backend.h"
#include "core/environment.h"
#include "core/powershell.h"
#include "embedded/check_probe.h"
#include "embedded/check_probe_pci.h"
#include "hardware/game_installs.h"
#include "ratings/balance.h"

namespace vq::checks {

namespace {

constexpr std::string_view kStartStage = "inicio";
constexpr std::uint64_t kProbeLimitSecs = 90;

// The sections in the order their rows appear.
constexpr std::array kSections{
    CheckSection{run_requirements_checks},
    CheckSection{run_windows_checks},
    CheckSection{run_interrupt_checks},
    CheckSection{run_security_checks},
    CheckSection{run_x3d_checks},
    CheckSection{run_power_checks},
    CheckSection{run_graphics_switch_checks},
    CheckSection{run_monitor_checks},
    CheckSection{run_gpu_checks},
    CheckSection{run_memory_storage_checks},
    CheckSection{run_network_checks},
    CheckSection{run_topology_note},
    CheckSection{run_game_config_checks},
    CheckSection{run_nvidia_driver_checks},
    CheckSection{run_amd_driver_checks},
};

bool path_exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(base::path_from_utf8(path), error);
}

void gather_facts(CheckRun& run) {
  run.nvml_gpu = common::nvml_snapshot(common::backend());
  run.nvml_ok = run.nvml_gpu.is_object() && !run.nvml_gpu.empty();
  run.info["installs"] = hardware::find_game_installs();
  run.game_dirs = existing_game_dirs(run.config, run.game_folder, run.info["installs"], path_exists);
  run.game_letters = game_drive_letters(run.game_dirs);
  const std::string script =
      check_probe_script(embedded::check_probe(), embedded::check_probe_pci(), run.game_letters);
  auto probe = core::run_powershell_json(script, kProbeLimitSecs);
  run.probe = probe && probe->is_object() ? std::move(*probe) : base::Json::object();
  add_probe_info(run, core::firmware_type());
}

}  // namespace

base::Json run_system_checks(const base::Json& config, const std::optional<std::string>& game_folder,
                             std::function<void(std::string_view)> set_stage) {
  CheckRun run;
  run.config = config;
  run.game_folder = game_folder;
  run.set_stage = std::move(set_stage);
  run.stage(kStartStage);
  gather_facts(run);
  for (const CheckSection section : kSections) section(run);
  run.info["balance"] = ratings::balance_request(balance_arguments(run, memory_facts(run.probe)));
  run.info["power_scheme"] = run.power_scheme ? base::Json(*run.power_scheme) : base::Json(nullptr);
  return check_result(run);
}

}  // namespace vq::checks
