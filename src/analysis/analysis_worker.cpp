/*
 * Runs analysis passes so that one run at a time goes on; the `running` and `rerun` flags behind
 * the worker lock decide who may start. A caller claims the run with try_begin_analysis, then
 * run_analysis loops over the passes and clears the flags when it leaves. A request that comes in
 * between only sets `rerun`, which the loop reads after a finished pass. Every way out after a
 * claim has to clear `running`, or later requests would ask for a pass that never comes.
 */
#include "analysis/analysis_worker.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "analysis/analysis_builder.h"
#include "base/clock.h"
#include "core/thread.h"
#include "core/topic_log.h"

namespace vq::analysis {
namespace {

constexpr auto kWaitStep = std::chrono::milliseconds(200);

void end_run(common::Backend& backend) {
  auto worker = backend.worker.lock();
  worker->running = false;
  worker->rerun = false;
}

// One pass. A pass that throws ends the run: it is logged, the run counts as over, and the next
// request starts a new one; nothing of it may end the process or leave the run pending for ever.
bool pass_finished(common::Backend& backend, const AnalysisSetup& setup,
                   const std::function<void(common::Backend&, const AnalysisSetup&)>& pass) {
  std::string failure;
  try {
    pass(backend, setup);
    return true;
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "excepción desconocida";
  }
  core::append_log_line(setup.revision_log(), "revisión interrumpida: " + failure);
  end_run(backend);
  return false;
}

}  // namespace

bool try_begin_analysis(common::Backend& backend) {
  auto worker = backend.worker.lock();
  if (worker->running) {
    worker->rerun = true;
    return false;
  }
  worker->running = true;
  worker->rerun = false;
  // Stamped under the worker lock, so a status request never sees a run without its start.
  auto started = backend.analysis_started.lock();
  started->started = std::chrono::steady_clock::now();
  started->slow_logged = false;
  return true;
}

bool analysis_running(common::Backend& backend) { return backend.worker.lock()->running; }

void run_analysis(common::Backend& backend, const AnalysisSetup& setup,
                  const std::function<void(common::Backend&, const AnalysisSetup&)>& pass) {
  const auto clock =
      setup.monotonic_secs ? setup.monotonic_secs : std::function<double()>(base::monotonic_secs);
  for (int number = 1;; ++number) {
    const double t0 = clock();
    if (!pass_finished(backend, setup, pass)) return;
    const double secs = clock() - t0;
    // Taken only after the pass, so requests can set `rerun` while it works. Reading `rerun` and
    // clearing `running` happen under this one lock, so no request can fall between the two.
    auto worker = backend.worker.lock();
    // A first pass of 3 s leaves no line; one of 15 s does, and so does any second or third pass.
    if (secs >= kSlowPassSecs || number >= 2) {
      core::append_log_line(setup.revision_log(),
                            fmt::format("revisión terminada en {:.1f} s (vuelta {})", secs, number));
    }
    // A request during pass 1 or 2 leads to another pass; after pass 3 the test 3 < 3 fails and
    // the run ends.
    if (worker->rerun && number < kMostPassesInARow) {
      worker->rerun = false;
      continue;
    }
    if (worker->rerun) {
      core::append_log_line(setup.revision_log(), "se pidieron más vueltas seguidas; se detiene en 3");
    }
    worker->running = false;
    worker->rerun = false;
    return;
  }
}

bool start_analysis_worker(const common::SharedBackend& backend, std::shared_ptr<const AnalysisSetup> setup,
                           std::function<void(common::Backend&, const AnalysisSetup&)> pass) {
  if (!setup) return false;
  if (!try_begin_analysis(*backend)) return true;
  const bool started = core::start_detached_thread(
      "revisión",
      [backend, setup = std::move(setup), pass = std::move(pass)] { run_analysis(*backend, *setup, pass); });
  // The claim was made before the thread existed, so it is given back here.
  if (!started) end_run(*backend);
  return started;
}

bool start_analysis_worker(const common::SharedBackend& backend) {
  return start_analysis_worker(backend, analysis_setup(), analysis_builder);
}

void run_or_wait_for_analysis(common::Backend& backend) {
  const std::shared_ptr<const AnalysisSetup> setup = analysis_setup();
  if (!setup) return;
  // A refused claim has already set `rerun`, so the wait below lasts through the extra pass when
  // one follows.
  if (try_begin_analysis(backend)) {
    run_analysis(backend, *setup, analysis_builder);
    return;
  }
  while (analysis_running(backend)) std::this_thread::sleep_for(kWaitStep);
}

}  // namespace vq::analysis
