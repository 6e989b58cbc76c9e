// One fuzz target: a body that takes any bytes and must neither crash nor trip a sanitizer. Under
// `./dev fuzz` each target is its own libFuzzer program; in the native tests every target replays the
// inputs kept under tests/fuzz/cases/<target>/, each of which once found a fault.
#pragma once

#include <string_view>
#include <vector>

namespace vq::fuzz {

using FuzzBody = void (*)(std::string_view bytes);

struct FuzzTarget {
  const char* name;
  FuzzBody body;
};

// Every target linked into this program, in the order they registered.
std::vector<FuzzTarget>& fuzz_targets();

struct FuzzRegistration {
  FuzzRegistration(const char* name, FuzzBody body) { fuzz_targets().push_back({name, body}); }
};

}  // namespace vq::fuzz

#define VQ_FUZZ_TARGET(name)                                                                   \
  static void fuzz_body_##name(std::string_view bytes);                                        \
  static const ::vq::fuzz::FuzzRegistration fuzz_registration_##name(#name, fuzz_body_##name); \
  static void fuzz_body_##name(std::string_view bytes)
