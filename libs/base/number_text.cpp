/*
 * Turns doubles into decimal text with std::to_chars, so the locale has no influence. fmt_number
 * writes whole numbers by way of an integer and hands the rest to format_fixed, whose padding
 * zeros it then trims.
 */
#include "base/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace vq::base {

namespace {

constexpr double kWholeLimit = 1e15;

}  // namespace

std::string format_fixed(double x, int decimals) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  // 309 integer digits at most, a sign, a point and the decimals.
  std::string out(400 + static_cast<std::size_t>(decimals), '\0');
  const auto result =
      std::to_chars(out.data(), out.data() + out.size(), x, std::chars_format::fixed, decimals);
  out.resize(static_cast<std::size_t>(result.ptr - out.data()));
  return out;
}

std::string fmt_number(double x) {
  // NaN fails both tests and an infinity the first, so neither reaches the integer cast, where the
  // behaviour would be undefined.
  if (std::fabs(x) < kWholeLimit && x == std::trunc(x)) {
    std::array<char, 24> digits{};
    const auto result =
        std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<std::int64_t>(x));
    return {digits.data(), result.ptr};
  }
  std::string text = format_fixed(x, 6);
  if (!std::isfinite(x)) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  while (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace vq::base
