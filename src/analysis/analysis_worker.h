// The background analysis: one run at a time in the whole process, a request during a run asks for
// one more pass, and a run stops after three passes in a row.
#pragma once

#include <functional>

#include "analysis/analysis_setup.h"
#include "common/backend.h"

namespace vq::analysis {

inline constexpr int kMostPassesInARow = 3;
inline constexpr double kSlowPassSecs = 15.0;

// True when the caller is to run the analysis itself; false when one runs (it then gets one more pass).
bool try_begin_analysis(common::Backend& backend);
bool analysis_running(common::Backend& backend);

// The passes of a run on the calling thread, after try_begin_analysis gave true. `pass` runs one; a
// pass that throws is logged and ends the run.
void run_analysis(common::Backend& backend, const AnalysisSetup& setup,
                  const std::function<void(common::Backend&, const AnalysisSetup&)>& pass);

// Starts a run on a thread of its own unless one runs; with the setup of this run and its builder.
// False when no run goes on: there is no setup, or the system would not start the thread.
bool start_analysis_worker(const common::SharedBackend& backend);
bool start_analysis_worker(const common::SharedBackend& backend, std::shared_ptr<const AnalysisSetup> setup,
                           std::function<void(common::Backend&, const AnalysisSetup&)> pass);

// For a caller that needs a fresh result before it goes on: runs the analysis itself, or waits in
// steps of 200 ms for the run going on to end.
void run_or_wait_for_analysis(common::Backend& backend);

}  // namespace vq::analysis
