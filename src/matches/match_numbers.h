// How numbers are read from match records and written into them.
#pragma once

#include <optional>
#include <span>

#include "base/json.h"
#include "base/json_lookup.h"

namespace vq::matches {

// x written with `decimals` digits (exact ties to even) and read back, as a JSON float; null when x
// is not finite.
base::Json round_to(double x, int decimals);
// The same number as a double (NaN when x is not finite).
double rounded(double x, int decimals);

// The value of a JSON number as a double; nothing for any other value.
std::optional<double> number_of(const base::Json& value);
std::optional<double> number_of(const base::Json* value);

using base::member_or_null;

// The mean of the numbers in the list, summed with Neumaier's compensation; nothing without one.
std::optional<double> numeric_mean(std::span<const base::Json> values);

// A whole number toward zero, saturated to 64 bits; 0 for NaN.
std::int64_t whole_toward_zero(double x);

// A number written with a fixed count of decimals, as the texts of the page show it.
std::string decimals_text(double x, int decimals);

}  // namespace vq::matches
