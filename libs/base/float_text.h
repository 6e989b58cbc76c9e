// Text of doubles from their shortest round-trip digits: the forms of Python's repr(), of the
// ordered tree's writer and the plain positional form of the str() family.
#pragma once

#include <string>

namespace vq::base {

// The shortest digits d1 d2 … dn and the exponent e with d1.d2…dn × 10^e reading back as exactly
// |x|, the nearest such string to x; no trailing zeros, and zero as the digit 0 with e = 0.
struct ShortestDecimal {
  char digits[20] = {};
  int count = 0;
  int exponent = 0;
  bool negative = false;  // the sign bit, so also for negative zero
};

// `x` must be finite.
ShortestDecimal shortest_decimal(double x);

// Python's repr() of a finite double when `python_exponent` is on (1e+16, 1e-05, 0.0001, 2.0);
// otherwise the same with a bare exponent (1e16, 1e-5).
void append_float_repr(double x, std::string& out, bool python_exponent = true);

// The shortest digits in plain positional notation, never an exponent and no ".0" added: 0.1,
// 0.0000001, 10000000000000000, 2.
void append_float_positional(double x, std::string& out);

}  // namespace vq::base
