/*
 * Reads single numbers out of the capture's JSON by feeding each member lookup straight into the
 * number conversion, so callers test one optional; stat_nonzero builds on stat_number and turns a
 * 0 into an empty result as well.
 */
#include "verdict/verdict_inputs.h"

#include "base/json_lookup.h"

namespace vq::verdict {

std::optional<double> stat_number(const base::Json& stats, std::string_view key) {
  return base::json_double(base::json_member(stats, key));
}

std::optional<double> stat_nonzero(const base::Json& stats, std::string_view key) {
  const std::optional<double> value = stat_number(stats, key);
  if (!value || *value == 0) return std::nullopt;
  return value;
}

std::optional<double> summary_number(const base::Json& sensor_stats, std::string_view sensor,
                                     std::string_view field) {
  return base::json_double(base::json_member(base::json_member(sensor_stats, sensor), field));
}

}  // namespace vq::verdict
