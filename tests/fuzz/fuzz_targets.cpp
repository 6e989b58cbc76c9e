/*
 * Keeps the target list in a function-local static, so registrations made during static
 * initialization find it already built.
 */
#include "fuzz_target.h"

namespace vq::fuzz {

std::vector<FuzzTarget>& fuzz_targets() {
  static std::vector<FuzzTarget> targets;
  return targets;
}

}  // namespace vq::fuzz

#include <cstdio>
#include <cstdlib>

#include "bytes.h"

namespace vq::fuzz {

void broken_promise(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

}  // namespace vq::fuzz
