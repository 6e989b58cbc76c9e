/*
 * Rounds through decimal text: 2.675, held in binary as slightly less, gives 2.67 at two decimals,
 * not 2.68.
 */
#include "recorder/decimals.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/number_text.h"

namespace vq::recorder {

double round_decimals(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  const std::string text = base::format_fixed(x, decimals);
  double out = x;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

}  // namespace vq::recorder
