#include "analysis/analysis_worker.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "analysis/analysis_builder.h"
#include "base/clock.h"
#include "core/topic_log.h"

namespace vq::analysis {
namespace {

constexpr auto kWaitStep = std::chrono::milliseconds(200);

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
    pass(backend, setup);
    const double secs = clock() - t0;
    auto worker = backend.worker.lock();
    if (secs >= kSlowPassSecs || number >= 2) {
      core::append_log_line(setup.revision_log(),
                            fmt::format("revisión terminada en {:.1f} s (vuelta {})", secs, number));
    }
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

void start_analysis_worker(const common::SharedBackend& backend, std::shared_ptr<const AnalysisSetup> setup,
                           std::function<void(common::Backend&, const AnalysisSetup&)> pass) {
  if (!setup || !try_begin_analysis(*backend)) return;
  std::thread([backend, setup = std::move(setup), pass = std::move(pass)] {
    run_analysis(*backend, *setup, pass);
  }).detach();
}

void start_analysis_worker(const common::SharedBackend& backend) {
  start_analysis_worker(backend, analysis_setup(), analysis_builder);
}

void run_or_wait_for_analysis(common::Backend& backend) {
  const std::shared_ptr<const AnalysisSetup> setup = analysis_setup();
  if (!setup) return;
  if (try_begin_analysis(backend)) {
    run_analysis(backend, *setup, analysis_builder);
    return;
  }
  while (analysis_running(backend)) std::this_thread::sleep_for(kWaitStep);
}

}  // namespace vq::analysis
