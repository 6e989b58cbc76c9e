/*
 * Rounds through decimal text, so the result is the double nearest the printed figure.
 */
#include "ratings/fixed_decimals.h"

#include <cstdlib>
#include <string>

#include "base/number_text.h"

namespace vq::ratings {

double round_to_decimals(double x, int decimals) {
  const std::string text = base::format_fixed(x, decimals);
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace vq::ratings
