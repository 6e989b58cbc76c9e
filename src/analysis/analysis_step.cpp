/*
 * Keeps one process-wide text behind a lock, so one thread can replace it while another takes a
 * copy.
 */
#include "analysis/analysis_step.h"

#include "base/guarded.h"

namespace vq::analysis {
namespace {

base::Guarded<std::string>& step_slot() {
  static base::Guarded<std::string> slot;
  return slot;
}

}  // namespace

void set_analysis_step(std::string_view text) { *step_slot().lock() = std::string(text); }

std::string analysis_step() { return step_slot().snapshot(); }

}  // namespace vq::analysis
