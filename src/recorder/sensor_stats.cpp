/*
 * Reduces the samples of a capture to an average, a maximum and a minimum per sensor. For each key
 * it gathers pointers to the non-null values, skipping samples that are not objects, and a key
 * without values is left out of the result.
 */
#include "recorder/sensor_stats.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/stats.h"

namespace vq::recorder {
namespace {

using base::Json;

constexpr std::array<std::string_view, 17> kSensorKeys{
    "cpu_util",    "cpu_temp",  "cpu_clock", "cpu_power", "gpu_util", "gpu_temp",
    "gpu_hotspot", "gpu_clock", "gpu_power", "vram_gb",   "ram_pct",  "ping",
    "jitter",      "loss",      "game_cpu",  "srv_ping",  "bg_cpu"};

// A value that is not a number counts as 0, in the average as well as in the extremes.
double as_number(const Json& value) { return value.is_number() ? value.get<double>() : 0.0; }

// `values` must not be empty: the first element seeds both extremes and the size is the divisor.
// The pointers refer into the caller's samples.
Json stats_of(const std::vector<const Json*>& values) {
  std::vector<double> numbers;
  numbers.reserve(values.size());
  const Json* largest = values.front();
  const Json* smallest = values.front();
  for (const Json* value : values) {
    const double number = as_number(*value);
    numbers.push_back(number);
    // The strict comparison keeps the first of equal values.
    if (number > as_number(*largest)) largest = value;
    if (number < as_number(*smallest)) smallest = value;
  }
  const double avg = base::compensated_sum(numbers) / static_cast<double>(numbers.size());
  Json out = Json::object();
  out["avg"] = std::isfinite(avg) ? Json(avg) : Json(nullptr);
  out["max"] = *largest;
  out["min"] = *smallest;
  return out;
}

}  // namespace

Json sensor_stats(const Json& samples) {
  Json out = Json::object();
  if (!samples.is_array()) return out;
  for (const std::string_view key : kSensorKeys) {
    std::vector<const Json*> values;
    for (const Json& sample : samples) {
      if (!sample.is_object()) continue;
      const auto it = sample.find(key);
      if (it != sample.end() && !it->is_null()) values.push_back(&*it);
    }
    if (!values.empty()) out[std::string(key)] = stats_of(values);
  }
  return out;
}

}  // namespace vq::recorder
