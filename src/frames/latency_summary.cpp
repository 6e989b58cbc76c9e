/*
 * Turns copied latency samples into the figures the live snapshot shows, and decides whether a
 * sudden rise deserves an event. The current value is a mean over about the last second, while the
 * baseline and the 99th percentile both come from the newest 4,000 samples. An event is only
 * returned here; the caller queues it and stores its time, which comes back as last_lag_event and
 * spaces the next one. Present modes are reduced separately to their most frequent name and a
 * colour level.
 */
#include "frames/latency_summary.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/unicode.h"
#include "frames/frame_windows.h"

namespace vq::frames {
namespace {

using base::Json;

constexpr std::size_t kBaselineSamples = 4'000;
constexpr std::size_t kRenderSamples = 120;
constexpr double kLagFloorMs = 30;
constexpr double kLagRedMs = 60;
constexpr double kLagQuietSecs = 5;

std::string_view source_label(std::optional<LatencySource> source) {
  if (!source) return "";
  switch (*source) {
    case LatencySource::pcl:
      return "Medido · PC Latency (Reflex)";
    case LatencySource::input:
      return "Medido · teclado/mouse → pantalla";
    case LatencySource::est:
      return "Estimado (render + espera de entrada)";
  }
  return "";
}

// The most frequent value of a list given newest first; a tie goes to the one met first.
template <class T>
std::optional<T> most_frequent(const std::vector<T>& newest_first) {
  std::optional<T> best;
  std::size_t best_count = 0;
  for (std::size_t i = 0; i < newest_first.size(); ++i) {
    const T& candidate = newest_first[i];
    if (std::find(newest_first.begin(), newest_first.begin() + static_cast<std::ptrdiff_t>(i), candidate) !=
        newest_first.begin() + static_cast<std::ptrdiff_t>(i)) {
      continue;  // counted at its first appearance
    }
    // Counts over the whole list, so the inner work grows with the number of distinct values times
    // the length, which stays small for a few sources or modes.
    const auto count =
        static_cast<std::size_t>(std::count(newest_first.begin(), newest_first.end(), candidate));
    // The strict comparison keeps the earlier candidate on equal counts: for b, a, a, b the result
    // is b, the newer one.
    if (count > best_count) {
      best = candidate;
      best_count = count;
    }
  }
  return best;
}

// Needs at least one value, since size() - 1 would wrap on an empty list. With 5 values pos is
// 3.96, so the result lies 96 % of the way from the fourth smallest to the largest.
double interpolated_p99(std::span<const double> values) {
  std::vector<double> x(values.begin(), values.end());
  const double pos = static_cast<double>(x.size() - 1) * 99 / 100;
  const auto i = static_cast<std::size_t>(std::floor(pos));
  const std::size_t j = std::min(i + 1, x.size() - 1);
  // The two values around the rank are selected rather than the whole list sorted: the one at i, and
  // the least of those after it.
  std::nth_element(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(i), x.end());
  const double at_i = x[i];
  // After the selection the values behind i are no smaller than x[i] but unordered, so the next
  // rank is their minimum. With a single value j equals i and nothing is interpolated.
  const double at_j = j == i ? at_i : *std::min_element(x.begin() + static_cast<std::ptrdiff_t>(j), x.end());
  return at_i + (pos - static_cast<double>(i)) * (at_j - at_i);
}

}  // namespace

LatencySummary latency_summary(const LatencyInputs& in, double now) {
  // Leaving here also keeps the mean and the percentile below from running on an empty list.
  if (in.latency.empty()) return {nullptr, std::nullopt};
  // The frame count can exceed the latency samples held, or be zero; the clamp keeps m between 1
  // and the number of samples.
  const std::size_t m = std::max<std::size_t>(1, std::min(in.latency.size(), in.frames_in_second));
  const double value = mean_of(newest(in.latency, m));
  const std::span<const double> recent = newest(in.latency, kBaselineSamples);
  const double baseline = median_of(recent);
  const std::optional<LatencySource> source = most_frequent(in.sources);

  Json pc = Json::object();
  pc["value"] = base::json_number(value);
  pc["baseline"] = base::json_number(baseline);
  pc["p99"] = base::json_number(interpolated_p99(recent));
  pc["src"] = source ? Json(latency_source_text(*source)) : Json(nullptr);
  pc["src_label"] = source_label(source);
  pc["render"] = in.display_latency.empty()
                     ? Json(nullptr)
                     : base::json_number(mean_of(newest(in.display_latency, kRenderSamples)));

  LatencySummary out{std::move(pc), std::nullopt};
  // All limits must be exceeded. A baseline of 10 ms gives 22 ms, so the 30 ms floor decides; a
  // baseline of 20 ms gives 36 ms.
  const bool jumped = value > kLagFloorMs && value > std::max(1.8 * baseline, baseline + 12);
  // No event is raised in the first five seconds of a stretch, nor within five seconds of the
  // previous one.
  if (jumped && now - in.stretch_start > kLagQuietSecs && now - in.last_lag_event > kLagQuietSecs) {
    out.event =
        FrameEvent{"lag", value > kLagRedMs ? "red" : "yellow",
                   fmt::format("Pico de input lag: {:.0f} ms (lo normal es {:.0f} ms)", value, baseline)};
  }
  return out;
}

Json present_mode_summary(const std::vector<std::string>& modes_newest_first) {
  const std::optional<std::string> mode = most_frequent(modes_newest_first);
  if (!mode) return Json{{"label", "—"}, {"level", "gray"}};
  struct Rule {
    std::string_view contains, level;
  };
  // The first match wins, so the order matters: "Composed: Copy with GPU GDI" is red through
  // "copy", and "Hardware Composed: Independent Flip" is green before "composed" is tried.
  static constexpr std::array kRules{Rule{"independent flip", "green"}, Rule{"legacy flip", "green"},
                                     Rule{"copy", "red"}, Rule{"composed", "yellow"}};
  const std::string lower = base::to_lower_utf8(*mode);
  std::string_view level = "gray";
  for (const Rule& rule : kRules) {
    if (lower.find(rule.contains) != std::string::npos) {
      level = rule.level;
      break;
    }
  }
  return Json{{"label", *mode}, {"level", level}};
}

}  // namespace vq::frames
