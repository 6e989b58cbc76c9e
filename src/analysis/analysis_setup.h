// What the analysis needs from the rest of the program: the checks that make its rows, the frame
// capture it hands the frame-rate limits to, the optimisation state, and where its files go. The
// start-up fills it once; the tests make their own.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "analysis/bf6_settings_rows.h"
#include "analysis/game_config_choice.h"
#include "base/json.h"
#include "common/backend.h"
#include "frames/frame_stats.h"

namespace vq::analysis {

inline constexpr std::string_view kSavedAnalysisFile = "analisis_guardado.json";
inline constexpr std::string_view kRevisionLogFile = "revision.log";

// The system checks: {checks, info, categories} for the configuration and the game's folder, naming
// each stage as it starts.
using SystemChecks =
    std::function<base::Json(const base::Json& config, const std::optional<std::string>& game_folder,
                             std::function<void(std::string_view)> set_stage)>;

// The optimisation state of the back end.
struct OptimizeAccess {
  std::function<base::Json(common::Backend&, std::string_view key)> get;  // null when absent
  // Each gives the error of a write that failed (the change then holds in this run only).
  std::function<std::error_code(common::Backend&, std::vector<std::pair<std::string, base::Json>>)> set;
  // Reads, changes and stores one key in one locked step.
  std::function<std::error_code(common::Backend&, std::string_view key,
                                const std::function<void(base::Json&)>& change)>
      update;
  std::function<std::vector<std::string>(common::Backend&)> ignored_ids;
};

struct AnalysisSetup {
  std::filesystem::path data_dir;
  SystemChecks run_system_checks;
  OptimizeAccess optimize;
  // Gives the rows of a profile their saved forms back; returns the profile in force.
  std::function<std::string(base::Json& checks, const std::string& profile)> resolve_profile;
  // Corrects the hardware balance of `info` with the saved captures; empty: left as the checks made it.
  std::function<void(common::Backend&, base::Json& info)> calibrate_balance;
  ConfigFileSources config_files;
  Bf6Sources bf6;
  std::shared_ptr<frames::FrameHub> hub;  // empty: the frame-rate limits are not handed on
  std::function<bool()> is_admin;
  std::function<void(const base::Json& info)> ensure_gateway_monitor;
  std::function<double()> unix_now;
  std::function<double()> monotonic_secs;

  std::filesystem::path saved_file() const { return data_dir / kSavedAnalysisFile; }
  std::filesystem::path revision_log() const { return data_dir / kRevisionLogFile; }
};

// The back end's optimisation state, kept in optimizacion.json.
OptimizeAccess backend_optimize_access();

// The setup of this run, once filled; later calls keep the first.
void install_analysis_setup(std::shared_ptr<const AnalysisSetup> setup);
std::shared_ptr<const AnalysisSetup> analysis_setup();

}  // namespace vq::analysis
