// The record a closed match is stored as: its start and end trimmed away, its frame times summed up
// from the histogram, and its per-second samples averaged.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"
#include "matches/match_store.h"

namespace vq::matches {

// The middle of the first bucket whose running count reaches `percentage` of the frames, in ms;
// nothing for an empty histogram or when the buckets never reach it.
std::optional<double> histogram_percentile(const FrameHistogram& histogram, double percentage);

// The non-null values of `key` in the samples, in order.
std::vector<base::Json> sample_values(std::span<const MatchSample> samples, std::string_view key);

// The largest number among them in its stored form (the earliest of equal ones); null when none.
base::Json sample_max(std::span<const MatchSample> samples, std::string_view key);

struct TrimCuts {
  std::size_t start = 10;
  std::size_t end = 5;
};

// How many samples are cut at each end, given the untrimmed histogram's median frame time.
TrimCuts trim_cuts(std::span<const MatchSample> samples, std::optional<double> median_ms);

// The MatchRecord of a match whose keep test passed. `when` is the start in local time as the page
// shows it. The histogram is consumed: the cut seconds are taken out of it.
base::Json build_match_record(const OpenMatch& match, FrameHistogram histogram, const std::string& when);

}  // namespace vq::matches
