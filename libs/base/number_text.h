// The short display text of a number.
#pragma once

#include <string>

namespace vq::base {

// A whole number below 1e15 in magnitude as plain digits (42.0 -> "42", -0.0 -> "0"); anything
// else with six decimals, trailing zeros and then a trailing point removed (3.14159265 ->
// "3.141593", 1e15 -> "1000000000000000", -0.0000004 -> "-0"); NaN, inf and -inf as those words.
std::string fmt_number(double x);

// x with exactly `decimals` digits after the point, rounded from its exact binary value with an
// exact tie going to the even digit (as printf's "%.*f" does); NaN, inf and -inf as those words.
std::string format_fixed(double x, int decimals);

}  // namespace vq::base
