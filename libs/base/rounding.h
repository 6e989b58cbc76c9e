// The two roundings to a whole number that the program's texts and files use.
#pragma once

namespace vq::base {

// Nearest whole number, an exact half going to the even neighbour (Python's round(), Rust's
// round_ties_even): 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2. Independent of the FPU rounding mode.
// NaN and infinities come back as they are.
double round_half_even(double x);

// Nearest whole number, an exact half going away from zero (C's round()): 2.5 -> 3, -2.5 -> -3.
double round_half_away(double x);

}  // namespace vq::base
