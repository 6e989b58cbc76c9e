// The gathering half of the game-settings section: the processor counts, the DLSS measurement's state,
// Windows' DirectX settings and the settings analysis itself.
#include <utility>
#include <variant>

#include "base/json_lookup.h"
#include "checks/game_config_checks.h"
#include "checks/game_config_rows.h"
#include "core/registry.h"
#include "gamesettings/dlss_recommendation.h"
#include "gamesettings/dlss_state.h"
#include "gamesettings/game_config_analysis.h"
#include "sys/process_cpu.h"

namespace vq::checks {
namespace {

using base::Json;

constexpr std::string_view kDirectXSettingsKey = "Software\\Microsoft\\DirectX\\UserGpuPreferences";
constexpr std::string_view kDirectXSettingsValue = "DirectXUserGlobalSettings";
constexpr std::string_view kFlipUpgradeOn = "SwapEffectUpgradeEnable=1";

// Text of either registry string type is accepted. A missing value or one of another type gives
// empty text, and gather_facts then reports win_flip as false.
std::string directx_user_settings() {
  const auto value = core::reg_read_value("HKCU", kDirectXSettingsKey, kDirectXSettingsValue);
  if (!value) return {};
  if (const auto* text = std::get_if<core::RegSz>(&*value)) return text->text;
  if (const auto* text = std::get_if<core::RegExpandSz>(&*value)) return text->text;
  return {};
}

// Looks up the measurement that state.last names. With no last one, or a name that is not in meas,
// the answer is match.
MeasuredPlay measured_play(const gamesettings::DlssState& state) {
  const auto in_force = state.last ? state.meas.find(*state.last) : state.meas.end();
  return in_force != state.meas.end() && in_force->second.from_capture ? MeasuredPlay::capture
                                                                       : MeasuredPlay::match;
}

GameConfigFacts gather_facts(const CheckRun& run) {
  GameConfigFacts facts;
  facts.game_display = run.game_display;
  const Json* cpu = base::json_member(run.probe, "cpu");
  facts.cores = base::json_int(base::json_member(cpu, "NumberOfCores"));
  const auto threads = base::json_int(base::json_member(cpu, "NumberOfLogicalProcessors"));
  // The thread count falls back to the system's own figure when the probe has none, while cores
  // stays empty, because the context can carry a null there.
  facts.threads = threads ? *threads : static_cast<std::int64_t>(sys::logical_cpu_count());
  {
    // The block ends the hold on the shared state before the registry is read.
    const auto state = gamesettings::dlss_state().lock();
    const Json status = gamesettings::dlss_status_json(*state);
    facts.capture_limit = status.contains("limit") ? status["limit"] : Json(nullptr);
    facts.vram_peak_pct = state->vram_peak;
  }
  facts.win_flip = directx_user_settings().find(kFlipUpgradeOn) != std::string::npos;
  return facts;
}

}  // namespace

// run.info must already hold the vendor, memory, topology and displays, since the context is built
// from it before anything is judged.
void run_game_config_checks(CheckRun& run) {
  const Json context = game_config_context(run.info, gather_facts(run));
  run.stage("archivo de configuración del juego");
  const Json analysis =
      gamesettings::analyze_game_config(run.config, context, gamesettings::dlss_advised_mode());
  // Status and source are taken under one hold, so they describe the same measurement. Both leave
  // the lambda as values, and the state is free again while the rows are made.
  const auto [status, measured] = [] {
    const auto state = gamesettings::dlss_state().lock();
    return std::pair{gamesettings::dlss_status_json(*state), measured_play(*state)};
  }();
  judge_game_config(run, context, analysis, status, measured);
}

}  // namespace vq::checks
