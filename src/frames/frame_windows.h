// Windows of the newest frames by duration, and the order statistics the live figures use.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace vq::frames {

// How many of the newest frames it takes, counted back from the newest, for their frame times to
// reach `duration_ms`; all of them when they sum to less.
std::size_t duration_window(std::span<const double> ft, double duration_ms);

// The newest `count` entries of a series (all when fewer).
template <class T>
std::span<const T> newest(std::span<const T> series, std::size_t count) {
  return count >= series.size() ? series : series.subspan(series.size() - count);
}
template <class T>
std::span<const T> newest(const std::vector<T>& series, std::size_t count) {
  return newest(std::span<const T>(series), count);
}

// 0 for no values; the middle value, or the mean of the two middle ones.
double median_of(std::span<const double> values);

// The same, reordering the values in place instead of copying them.
double median_in_place(std::span<double> values);

double mean_of(std::span<const double> values);

// Live 1 % and 0.1 % lows in FPS; nothing below 30 frames.
std::optional<std::pair<double, double>> live_lows(std::span<const double> frame_times);

// Round to n decimals, an exact half away from zero.
double round_to(double x, int decimals);

}  // namespace vq::frames
