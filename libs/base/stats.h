// Statistics whose exact rounding reaches stored files and pages.
#pragma once

#include <span>

#include "base/json.h"

namespace vq::base {

// Neumaier's compensated sum: exact where a plain sum loses small terms beside large ones
// ([1e16, 1, -1e16] sums to 1). A compensation that overflowed is dropped.
class NeumaierSum {
 public:
  void add(double x);
  double result() const;

 private:
  double sum_ = 0.0;
  double compensation_ = 0.0;
};
// The same over a whole list.
double compensated_sum(std::span<const double> values);

// The population standard deviation (divisor n) by the corrected two-pass formula, each of its
// three sums compensated. At least one value; one value gives 0; a NaN or infinity gives a
// non-finite result, which callers store as null.
double mean_stdev(std::span<const double> values);

// The median as Python's statistics.median gives it: null for no element; for an odd count the
// middle element as it is (an integer stays an integer, a non-number stays itself); for an even
// count the mean of the two middle values as a double (null when not finite). Elements are ordered
// by their value as a double, non-numbers counting as 0, with a stable sort.
Json py_median(std::span<const Json> values);
// The same over a JSON array; anything else is taken as an empty list.
Json py_median(const Json& list);

}  // namespace vq::base
