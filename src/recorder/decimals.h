// Rounding of stored figures to a number of decimals, as their text shows them.
#pragma once

namespace vq::recorder {

// x printed with `decimals` digits after the point (from its exact binary value, a tie going to
// the even digit) and read back; a value that is not finite comes back as it is.
double round_decimals(double x, int decimals);

}  // namespace vq::recorder
