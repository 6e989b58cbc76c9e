/*
 * Sums, deviations and medians meant to lose little to rounding. NeumaierSum keeps the running
 * total and, separately, the part each addition rounded away; compensated_sum and mean_stdev are
 * built on it. py_median sorts pointers, so an odd count can return the original element with its
 * type.
 */
#include "base/stats.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vq::base {

void NeumaierSum::add(double x) {
  const double t = sum_ + x;
  // The lost part is recovered by subtracting the larger operand first: adding 1 to 1e16 leaves t
  // at 1e16, and (1e16 - t) + 1 gives back 1.
  if (std::fabs(sum_) >= std::fabs(x)) {
    compensation_ += (sum_ - t) + x;
  } else {
    compensation_ += (x - t) + sum_;
  }
  sum_ = t;
}

double NeumaierSum::result() const {
  return std::isfinite(compensation_) && compensation_ != 0.0 ? sum_ + compensation_ : sum_;
}

namespace {

double numeric_value(const Json& value) { return value.is_number() ? value.get<double>() : 0.0; }

}  // namespace

double compensated_sum(std::span<const double> values) {
  NeumaierSum total;
  for (const double x : values) total.add(x);
  return total.result();
}

double mean_stdev(std::span<const double> values) {
  const auto n = static_cast<double>(values.size());
  const double mean = compensated_sum(values) / n;
  NeumaierSum deviations;
  NeumaierSum squares;
  for (const double x : values) {
    const double d = x - mean;
    deviations.add(d);
    squares.add(d * d);
  }
  const double d = deviations.result();
  // Rounding may push the difference just below zero, which would make the root NaN. With the
  // difference as first argument, std::max lets a NaN through.
  const double variance = std::max(squares.result() - d * d / n, 0.0) / n;
  return std::sqrt(variance);
}

Json py_median(std::span<const Json> values) {
  if (values.empty()) return nullptr;
  std::vector<const Json*> order;
  order.reserve(values.size());
  for (const Json& value : values) order.push_back(&value);
  std::stable_sort(order.begin(), order.end(),
                   [](const Json* a, const Json* b) { return numeric_value(*a) < numeric_value(*b); });
  const std::size_t n = order.size();
  if (n % 2 == 1) return *order[n / 2];
  const double mean = (numeric_value(*order[n / 2 - 1]) + numeric_value(*order[n / 2])) * 0.5;
  if (!std::isfinite(mean)) return nullptr;
  return mean;
}

Json py_median(const Json& list) {
  if (!list.is_array()) return nullptr;
  return py_median(std::span<const Json>(list.get_ref<const Json::array_t&>()));
}

}  // namespace vq::base
