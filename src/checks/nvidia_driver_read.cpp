// The gathering half of the NVIDIA driver section: the card's score, the encoder sessions, the driver's
// settings session and the driver checks over it.
#include <exception>
#include <map>

#include "base/json_lookup.h"
#include "checks/nvidia_driver_checks.h"
#include "checks/nvidia_driver_rows.h"
#include "common/backend.h"
#include "core/processes.h"
#include "driver/blocked_settings.h"
#include "driver/dlss_preset_row.h"
#include "driver/driver_profile_checks.h"
#include "driver/driver_session.h"
#include "driver/driver_settings_source.h"
#include "driver/nvidia_app_rows.h"
#include "gamesettings/dlss_recommendation.h"
#include "gamesettings/dlss_state.h"
#include "ratings/model_scores.h"
#include "sys/nvml.h"

namespace vq::checks {
namespace {

using base::Json;

// A missing name is scored as empty text. The memory goes along as a flag and a number, so an
// unknown size stays distinct from a card that reports 0.
std::optional<double> card_score(const Json& info) {
  const std::string name(base::json_text(base::json_member(info, "gpu_name")).value_or(""));
  const auto vram = base::json_double(base::json_member(info, "vram_gb"));
  return ratings::model_score(ratings::ScoreTable::gpu, name, {vram.has_value(), vram.value_or(0.0)});
}

// NVIDIA's own processes holding an encoder session; nothing when the library cannot be asked.
std::optional<std::vector<std::string>> encoder_processes() {
  std::optional<std::vector<std::uint32_t>> sessions;
  {
    // The inner block ends the hold on the NVML library before the slower listing of processes
    // begins.
    const auto nvml = common::lock_nvml(common::backend());
    if (nvml->has_value()) sessions = sys::nvml_encoder_sessions(**nvml);
  }
  // Not being able to ask ends here as nothing; an empty session list goes on and comes back as an
  // empty list. The two reach the facts as null and [].
  if (!sessions) return std::nullopt;
  std::map<std::uint32_t, std::string> names;
  for (core::ProcEntry& process : core::list_processes()) names.emplace(process.pid, std::move(process.name));
  return nvidia_encoder_process_names(*sessions, names);
}

// Takes the DLSS status at the moment of the call, while the other two members are functions for
// the checks to call later. Each caller builds fresh inputs, so a refresh does not reuse the
// status of the analysis.
driver::DriverCheckInputs driver_check_inputs() {
  driver::DriverCheckInputs inputs;
  inputs.dlss_status = gamesettings::dlss_status();
  inputs.dlss_preds_text = [](const Json& status) { return gamesettings::dlss_preds_text(status); };
  inputs.overlay_process_running = driver::nvidia_overlay_process_running;
  return inputs;
}

// The driver's rows; nothing when the checks failed inside.
std::optional<std::vector<Json>> profile_rows(sys::DriverSession& session, Json& facts) {
  // The facts go in by mutable reference because record_driver_caps later reads "frl" and
  // "vsync_forced" from them, two members that driver_check_facts does not set.
  try {
    driver::SessionSettingsSource source(session);
    return driver::driver_profile_checks(source, facts, driver::load_blocked_driver_settings(),
                                         driver_check_inputs());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

void run_nvidia_driver_checks(CheckRun& run) {
  if (!runs_nvidia_checks(run.info)) return;
  const std::optional<double> score = card_score(run.info);
  run.stage("driver de NVIDIA");
  // Has to precede profile_rows, whose inputs read the DLSS status: set later, the context of this
  // card and game would miss that reading.
  gamesettings::dlss_set_context(nvidia_dlss_context(run.info, score));
  Json facts = driver_check_facts(run.info, score, encoder_processes());

  base::Result<sys::DriverSession> session = driver::open_driver_session();
  // Without a session the section still yields one gray row, and the caps are recorded from facts
  // the profile checks never saw.
  if (!session) {
    run.add(driver_unreadable_row(session.error()));
    record_driver_caps(run.info, facts);
    return;
  }
  const std::optional<std::vector<Json>> rows = profile_rows(*session, facts);
  // The session is no longer needed once the rows exist, so it is closed before either outcome is
  // handled. The test covers a session that is already closed.
  if (session->is_open()) session->close();
  if (!rows) {
    run.add(driver_checks_failed_row());
    return;
  }
  for (const Json& row : *rows) run.add(row);
  record_driver_caps(run.info, facts);
}

void refresh_dlss_rows(Json& checks) { driver::refresh_dlss_preset_row(checks, driver_check_inputs()); }

}  // namespace vq::checks
