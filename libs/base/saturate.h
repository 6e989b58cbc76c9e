// Float to integer conversions that never overflow: a value beyond the type's range becomes its
// nearest end, NaN becomes 0, and the fraction is cut toward zero (as Rust's `as` casts do).
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace vq::base {

template <std::integral T>
constexpr T saturate_cast(double x) {
  if (x != x) return 0;  // NaN
  // The bounds are powers of two (or 0), so they convert to double exactly.
  constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double high_exclusive = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
  if (x <= low) return std::numeric_limits<T>::min();
  if (x >= high_exclusive) return std::numeric_limits<T>::max();
  return static_cast<T>(x);
}

inline std::int64_t saturate_to_i64(double x) { return saturate_cast<std::int64_t>(x); }
inline std::uint64_t saturate_to_u64(double x) { return saturate_cast<std::uint64_t>(x); }
inline std::int32_t saturate_to_i32(double x) { return saturate_cast<std::int32_t>(x); }
inline std::uint32_t saturate_to_u32(double x) { return saturate_cast<std::uint32_t>(x); }

}  // namespace vq::base
