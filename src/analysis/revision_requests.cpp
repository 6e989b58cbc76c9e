/*
 * Turns a raised request flag into one log line and one start of the analysis worker.
 */
#include "analysis/revision_requests.h"

#include "analysis/analysis_worker.h"
#include "core/topic_log.h"
#include "gamesettings/dlss_state.h"

namespace vq::analysis {

void take_dlss_revision_request() {
  // Reading and clearing happen in one atomic step, so each raised flag is taken only once.
  if (!gamesettings::dlss_revision_requested().exchange(false)) return;
  const std::shared_ptr<const AnalysisSetup> setup = analysis_setup();
  if (!setup) return;
  core::append_log_line(setup->revision_log(), "revisión pedida por una medida nueva de DLSS");
  start_analysis_worker(common::shared_backend());
}

}  // namespace vq::analysis
