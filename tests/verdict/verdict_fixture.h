// Small captures of a known kind for the verdict's tests: steady frames at one rate, with the
// statistics, sensors and context a recording would hold, and helpers that add the one fault a
// test is about.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::verdict::testing {

struct SteadyFrames {
  double ft_ms = 10;
  std::size_t frames = 6000;
  double gpu_busy_ms = 6;
  double cpu_busy_ms = 4;
  double gpu_bound_pct = 50;
};

// A capture of steady frames: fps_avg and ft_median match the rate, the 1 % low is 90 % of it,
// one sensor sample a second at moderate load, and cool, calm sensor summaries.
base::Json steady_capture(const SteadyFrames& shape = {});

// Makes frame `index` a long one, with the given busy times.
void put_spike(base::Json& capture, std::size_t index, double ft_ms, double gpu_busy_ms, double cpu_busy_ms);

// Sets one key of every sensor sample.
void set_samples(base::Json& capture, std::string_view key, const base::Json& value);

// The findings' titles, in reply order.
std::vector<std::string> titles(const base::Json& verdict);

// The finding whose title begins with `prefix`; null when there is none.
const base::Json* finding_starting(const base::Json& verdict, std::string_view prefix);

// Whether a good remark begins with `prefix`.
bool has_good(const base::Json& verdict, std::string_view prefix);

}  // namespace vq::verdict::testing
