/*
 * Converts between JSON values and the doubles used for match figures, so that missing or
 * non-finite numbers end as nothing or null.
 */
#include "matches/match_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/number_text.h"
#include "base/saturate.h"

namespace vq::matches {

double rounded(double x, int decimals) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  const std::string text = base::format_fixed(x, decimals);
  double back = 0;
  std::from_chars(text.data(), text.data() + text.size(), back);
  return back;
}

base::Json round_to(double x, int decimals) {
  const double value = rounded(x, decimals);
  if (!std::isfinite(value)) return nullptr;
  return base::Json(value);
}

std::optional<double> number_of(const base::Json& value) {
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

std::optional<double> number_of(const base::Json* value) {
  if (!value) return std::nullopt;
  return number_of(*value);
}

std::optional<double> numeric_mean(std::span<const base::Json> values) {
  double sum = 0;
  double correction = 0;
  std::size_t count = 0;
  for (const base::Json& value : values) {
    const std::optional<double> x = number_of(value);
    if (!x) continue;
    const double t = sum + *x;
    // The low digits lost belong to the smaller operand, so the larger is subtracted first. For 1,
    // 1e100, 1, -1e100 the sum ends at 0 and the correction at 2, giving a mean of 0.5.
    if (std::fabs(sum) >= std::fabs(*x)) {
      correction += (sum - t) + *x;
    } else {
      correction += (*x - t) + sum;
    }
    sum = t;
    ++count;
  }
  if (count == 0) return std::nullopt;
  const double n = static_cast<double>(count);
  // An infinite input makes the correction NaN; the plain sum then keeps the infinity.
  return std::isfinite(correction) ? (sum + correction) / n : sum / n;
}

std::int64_t whole_toward_zero(double x) { return base::saturate_to_i64(x); }

std::string decimals_text(double x, int decimals) { return base::format_fixed(x, decimals); }

}  // namespace vq::matches
