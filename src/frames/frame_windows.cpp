#include "frames/frame_windows.h"

#include <algorithm>
#include <cmath>

#include "base/rounding.h"

namespace vq::frames {
namespace {

constexpr std::size_t kMinFramesForLows = 30;

// Where the value of a share's rank stands among n values in ascending order.
std::size_t rank_position(std::size_t n, double share) {
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(n)));
  return std::min(n, std::max<std::size_t>(1, rank)) - 1;
}

}  // namespace

std::size_t duration_window(std::span<const double> ft, double duration_ms) {
  double sum = 0;
  for (std::size_t k = 1; k <= ft.size(); ++k) {
    sum += ft[ft.size() - k];
    if (sum >= duration_ms) return k;
  }
  return ft.size();
}

// The middle values are placed by selection, not a full sort: the spike detector asks for a median
// every few frames of a capture.
double median_of(std::span<const double> values) {
  std::vector<double> work(values.begin(), values.end());
  return median_in_place(work);
}

double median_in_place(std::span<double> values) {
  if (values.empty()) return 0;
  const auto mid = static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), values.begin() + mid, values.end());
  if (values.size() % 2 == 1) return values[static_cast<std::size_t>(mid)];
  const double below = *std::max_element(values.begin(), values.begin() + mid);
  return (below + values[static_cast<std::size_t>(mid)]) / 2;
}

double mean_of(std::span<const double> values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

std::optional<std::pair<double, double>> live_lows(std::span<const double> frame_times) {
  if (frame_times.size() < kMinFramesForLows) return std::nullopt;
  std::vector<double> values(frame_times.begin(), frame_times.end());
  const auto before = [](double a, double b) { return std::strong_order(a, b) < 0; };
  // Only two ranks are read, so they are selected rather than the whole list sorted: the same values,
  // for a fraction of the work over the minute of frames that the steadiness reads.
  // 99.9 / 100 in double precision is 0.9990000000000001, one ulp above 0.999, and the rank follows it.
  const std::size_t low1 = rank_position(values.size(), 0.99);
  const std::size_t low01 = rank_position(values.size(), 99.9 / 100.0);  // never before low1
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(low1), values.end(), before);
  const double at_low1 = values[low1];
  // Everything after low1 is at least its value; the second rank is selected among those alone.
  std::nth_element(values.begin() + static_cast<std::ptrdiff_t>(low1),
                   values.begin() + static_cast<std::ptrdiff_t>(low01), values.end(), before);
  return std::pair{1000.0 / at_low1, 1000.0 / values[low01]};
}

double round_to(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return base::round_half_away(x * scale) / scale;
}

}  // namespace vq::frames
