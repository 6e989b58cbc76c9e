// GET /api/checks and POST /api/checks/ignore: what the checks page gets while an analysis runs, from
// an earlier run of the program, or fresh with what changed since; and the user's ignore list.
#pragma once

#include "analysis/analysis_setup.h"
#include "base/json.h"
#include "common/backend.h"

namespace vq::analysis {

// A run that lasts this long is told as slow, and leaves a line in revision.log.
inline constexpr long long kSlowRunSecs = 40;

base::Json analysis_status(const common::SharedBackend& backend, const AnalysisSetup& setup, bool refresh);
// The status as the report reads it: the same reply, but what changed since the saved result stays
// for the checks page, which shows it once, and a pass under way is told as pending until it is slow,
// so that the report can wait for it.
base::Json analysis_status_for_report(const common::SharedBackend& backend, const AnalysisSetup& setup);

// {id, on}: `on` absent counts as on; only false takes the id off the list.
base::Json api_checks_ignore(const common::SharedBackend& backend, const AnalysisSetup& setup,
                             const base::Json& body);

}  // namespace vq::analysis
