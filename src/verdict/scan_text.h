// What the capture analyses share in writing their results: texts in two languages and numbers
// rounded for the reply.
#pragma once

#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::verdict {

// One text of the analyses, written in Spanish and in English.
struct Bilingual {
  std::string_view es;
  std::string_view en;

  std::string_view in(bool english) const { return english ? en : es; }
};

// x rounded to `decimals` places, an exact half going away from zero; null when not finite.
base::Json rounded_json(double x, int decimals);

// x rounded to a whole number, an exact half going away from zero, written as an integer; null
// when not finite or beyond the 64-bit range.
base::Json whole_json(double x);

// The median as the analyses take it: the element at index size / 2 of the sorted values (the
// upper middle one for an even count). The values are reordered; 0 for none.
double upper_median(std::vector<double>& values);

}  // namespace vq::verdict
