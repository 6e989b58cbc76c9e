// The expected texts that tests/base/data/make_py_json_cases.py took from Python, read once.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "base/json.h"

namespace vq::base::testing {

inline std::string read_test_file(const std::string& name) {
  std::ifstream stream(std::string(VQ_TEST_DATA) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

inline const Json& py_json_cases() {
  static const Json cases = [] {
    Json value;
    read_json(read_test_file("py_json_cases.json"), value);
    return value;
  }();
  return cases;
}

}  // namespace vq::base::testing
