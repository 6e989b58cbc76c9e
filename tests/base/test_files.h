// Fixtures of tests/base/data, read whole.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vq::base::testing {

// Throws when the file cannot be opened, so that a missing fixture is not taken for an empty one.
inline std::string read_test_file(const std::string& name) {
  std::string path = VQ_TEST_DATA;
  path.append("/").append(name);
  // Binary mode keeps line ends as stored, which the digests depend on.
  std::ifstream stream(path, std::ios::binary);
  if (!stream) throw std::runtime_error("missing fixture " + name);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return bytes.str();
}

}  // namespace vq::base::testing
