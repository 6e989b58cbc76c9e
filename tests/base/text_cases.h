// What tests/base/data/make_text_cases.py took from Python for numbers, rounding and UTF-8, read once.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "base/json.h"

namespace vq::base::testing {

inline const Json& text_cases() {
  static const Json cases = [] {
    std::string path(VQ_TEST_DATA);
    path.append("/text_cases.json");
    std::ifstream stream(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    Json value;
    read_json(text, value);
    return value;
  }();
  return cases;
}

}  // namespace vq::base::testing
