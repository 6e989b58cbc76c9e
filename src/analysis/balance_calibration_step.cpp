/*
 * Recomputes the balance of an analysis from its own stored `args` and the saved captures, and
 * leaves `info` untouched when either the `args` or a corrected balance is absent.
 */
#include "analysis/balance_calibration_step.h"

#include "analysis/analysis_step.h"
#include "base/json_lookup.h"
#include "ratings/capture_calibration.h"
#include "recorder/capture_list.h"

namespace vq::analysis {

void calibrate_balance_with_captures(common::Backend& backend, base::Json& info) {
  set_analysis_step("capturas guardadas");
  const base::Json* args = base::json_member(base::json_member(info, "balance"), "args");
  if (args == nullptr) return;
  base::Json captures = recorder::list_captures(common::backend_recorder(backend));
  if (!captures.is_array()) captures = base::Json::array();
  // A copy, so the request does not depend on the `balance` replaced below.
  const base::Json request = *args;
  if (std::optional<base::Json> balance = ratings::calibrated_balance(request, captures)) {
    info["balance"] = std::move(*balance);
  }
}

}  // namespace vq::analysis
