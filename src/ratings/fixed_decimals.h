// Rounding as the program's figures are written: to n decimals by printing and reading back.
#pragma once

namespace vq::ratings {

// x printed with exactly `decimals` decimals (ties to the even digit) and read back.
double round_to_decimals(double x, int decimals);

}  // namespace vq::ratings
