#include "frames/spike_detector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string_view>
#include <vector>

#include "base/rounding.h"
#include "base/saturate.h"
#include "frames/frame_windows.h"

namespace vq::frames {
namespace {

using base::Json;

constexpr double kSpikeCeilingMs = 700;
constexpr std::size_t kFirstJudgedFrame = 30;
constexpr std::size_t kBaselineWindow = 120;
constexpr std::size_t kBaselineRefreshFrames = 16;
constexpr std::size_t kMinSpikeGap = 3;
constexpr std::size_t kMinPeriodicSpikes = 6;
constexpr double kPeriodWindowSecs = 300;

enum Cause : std::size_t { gpu, cpu, wait, unk };
constexpr std::array<std::string_view, 4> kCauseNames{"gpu", "cpu", "wait", "unk"};

struct Spike {
  Cause cause;
  double time;  // running seconds, the spike frame included
  double ft;
  double baseline;
};

std::optional<double> at(OptionalSeries series, std::size_t i) {
  return i < series.size() ? series[i] : std::nullopt;
}

bool valid(const std::optional<double>& v) { return v && std::isfinite(*v) && *v >= 0; }

Json rounded(double x) { return base::json_number(round_to(x, 2)); }

// The median of the valid values at [first, end), gathered into `values`, which is reused between
// calls: a long capture asks for medians every few frames.
std::optional<double> median_valid_into(OptionalSeries series, std::size_t first, std::size_t end,
                                        std::vector<double>& values) {
  end = std::min(end, series.size());
  if (first >= end) return std::nullopt;
  values.clear();
  for (std::size_t i = first; i < end; ++i) {
    if (valid(series[i])) values.push_back(*series[i]);
  }
  if (values.empty() || values.size() * 2 < end - first) return std::nullopt;
  return median_in_place(values);
}

// The baselines of one refresh, each the median of the same window of frames, taken only when a frame
// needs it: the frame time's when a frame rises above what the window's least frame time would allow
// (the median is never below it, and a higher baseline only raises the bar), those of the three parts
// when a spike asks for its cause. At 500 FPS the live tick refreshes some 600 times over its 20 s of
// frames, and in steady play hardly any of them meets a frame that asks.
class Baselines {
 public:
  Baselines(std::span<const double> ft, std::array<OptionalSeries, 3> parts, std::size_t t,
            std::vector<double>& scratch)
      : ft_(ft),
        parts_(parts),
        first_(t > kBaselineWindow ? t - kBaselineWindow : 0),
        end_(t),
        scratch_(scratch) {
    for (std::size_t i = first_; i < t; ++i) {
      if (ft[i] < kSpikeCeilingMs) floor_ = floor_ ? std::min(*floor_, ft[i]) : ft[i];
    }
    if (!floor_) frame_ = ft[t];  // no frame of the window counts: the judged frame is its own baseline
  }

  // Whether a frame time stays within the spike threshold of any baseline this window can have.
  bool below_any_threshold(double v) const {
    const double least = frame_ ? *frame_ : *floor_;
    return v <= spike_threshold(least);
  }

  double frame() {
    if (!frame_) {
      scratch_.clear();
      for (std::size_t i = first_; i < end_; ++i) {
        if (ft_[i] < kSpikeCeilingMs) scratch_.push_back(ft_[i]);
      }
      frame_ = median_in_place(scratch_);
    }
    return *frame_;
  }

  // The baseline of gb, cb or cw (`cause`: gpu, cpu or wait).
  const std::optional<double>& part(std::size_t cause) {
    std::optional<std::optional<double>>& kept = parts_median_[cause];
    if (!kept) kept = median_valid_into(parts_[cause], first_, end_, scratch_);
    return *kept;
  }

  static double spike_threshold(double baseline) { return std::max(baseline + 2, 1.4 * baseline); }

 private:
  std::span<const double> ft_;
  std::array<OptionalSeries, 3> parts_;
  std::size_t first_, end_;
  std::vector<double>& scratch_;
  std::optional<double> floor_;  // the least frame time of the window below the ceiling
  std::optional<double> frame_;
  std::array<std::optional<std::optional<double>>, 3> parts_median_;
};

// A part's rise above its baseline at the spike, when both exist (a negative reading still counts).
std::optional<double> rise(OptionalSeries series, std::size_t t, const std::optional<double>& baseline) {
  const std::optional<double> v = at(series, t);
  if (!v || !std::isfinite(*v) || !baseline) return std::nullopt;
  return *v - *baseline;
}

Cause cause_of(double excess, const std::optional<double>& g, const std::optional<double>& c,
               const std::optional<double>& w) {
  const double half = excess / 2;
  if (g && *g >= half) return gpu;
  if (c && *c >= half) return cpu;
  if (w) return *w >= half ? wait : unk;
  if (!c) return unk;
  // Neither part got busier, so the frame waited.
  if (g && *c < 0.3 * excess && *g < 0.3 * excess) return wait;
  return unk;
}

std::string_view dominant_cause(const std::array<std::size_t, 4>& sides) {
  const std::size_t known = sides[gpu] + sides[cpu] + sides[wait];
  if (known == 0) return "unk";
  Cause lead = gpu;
  if (sides[wait] >= std::max(sides[gpu], sides[cpu])) {
    lead = wait;
  } else if (sides[cpu] >= sides[gpu]) {
    lead = cpu;
  }
  if (static_cast<double>(known) / 2 > static_cast<double>(sides[lead])) return "mixed";
  return kCauseNames[lead];
}

struct Strength {
  double r, c, d;
};

Strength rayleigh(const std::vector<double>& times, double period) {
  double c = 0;
  double d = 0;
  for (double t : times) {
    const double angle = 2 * std::numbers::pi * t / period;
    c += std::cos(angle);
    d += std::sin(angle);
  }
  return {std::sqrt(c * c + d * d) / static_cast<double>(times.size()), c, d};
}

struct Periodicity {
  double period, regular;
};

// Scans trial periods for the strongest phase locking of the spike times, then checks that enough
// spikes fall on the grid of the period found.
std::optional<Periodicity> find_period(const std::vector<Spike>& spikes) {
  if (spikes.size() < kMinPeriodicSpikes) return std::nullopt;
  std::vector<double> times;
  for (const Spike& s : spikes) {
    const double relative = s.time - spikes.front().time;
    if (!(relative > kPeriodWindowSecs)) times.push_back(relative);  // a NaN time is kept
  }
  const double n = static_cast<double>(times.size());
  const double span = times.back();
  if (span < 2) return std::nullopt;

  const double max_period = std::min(0.25 * span, 5.0);
  double strongest = 0;
  bool any = false;
  std::vector<std::pair<double, double>> trials;
  for (double p = 0.2; p <= max_period; p += std::max(p * p / (8 * span), 0.0005)) {
    const double r = rayleigh(times, p).r;
    trials.emplace_back(p, r);
    if (!std::isnan(r) && (!any || r > strongest)) {
      strongest = r;
      any = true;
    }
  }
  if (!any || strongest < std::max(2.2 / std::sqrt(n), 0.5)) return std::nullopt;

  double v = 0;
  for (const auto& [p, r] : trials) {
    if (r >= 0.9 * strongest) v = p;
  }
  const double v0 = v;
  double best = rayleigh(times, v).r;
  for (double q = 0.98 * v0; q <= 1.02 * v0; q += 0.0005 * v0) {
    const double r = rayleigh(times, q).r;
    if (r > best) {
      v = q;
      best = r;
    }
  }
  const Strength at_v = rayleigh(times, v);
  const double offset = std::atan2(at_v.d, at_v.c) / (2 * std::numbers::pi) * v;

  std::size_t hits = 0;
  std::set<std::int64_t> cycles;
  for (double t : times) {
    const double u = (t - offset) / v;
    const double k = base::round_half_away(u);
    if (std::abs(u - k) <= 0.12) {
      hits += 1;
      cycles.insert(base::saturate_to_i64(k));
    }
  }
  const bool periodic = hits >= kMinPeriodicSpikes && static_cast<double>(hits) / n >= 0.6 &&
                        static_cast<double>(cycles.size()) / std::max(span / v, 1.0) >= 0.3;
  if (!periodic) return std::nullopt;
  return Periodicity{v, static_cast<double>(hits) / n};
}

std::vector<Spike> find_spikes(std::span<const double> ft, OptionalSeries gb, OptionalSeries cb,
                               OptionalSeries cw) {
  std::vector<Spike> spikes;
  std::optional<Baselines> base;
  std::vector<double> scratch;
  scratch.reserve(kBaselineWindow);
  const std::array<OptionalSeries, 3> parts{gb, cb, cw};
  std::size_t refreshed_at = 0;
  std::optional<std::size_t> last_spike;
  double running = 0;
  for (std::size_t t = 0; t < ft.size(); ++t) {
    running += ft[t] / 1000;
    if (t < kFirstJudgedFrame || !std::isfinite(ft[t]) || !(ft[t] < kSpikeCeilingMs)) continue;
    if (!base || t - refreshed_at >= kBaselineRefreshFrames) {
      base.emplace(ft, parts, t, scratch);
      refreshed_at = t;
    }
    if (base->below_any_threshold(ft[t])) continue;
    const double p = base->frame();
    if (!(p > 0)) continue;
    if (!(ft[t] > Baselines::spike_threshold(p))) continue;
    if (last_spike && t - *last_spike < kMinSpikeGap) continue;
    const double excess = ft[t] - p;
    const Cause cause = cause_of(excess, rise(gb, t, base->part(gpu)), rise(cb, t, base->part(cpu)),
                                 rise(cw, t, base->part(wait)));
    spikes.push_back(Spike{cause, running, ft[t], p});
    last_spike = t;
  }
  return spikes;
}

}  // namespace

std::optional<double> median_valid(OptionalSeries series, std::size_t first, std::size_t end) {
  std::vector<double> values;
  return median_valid_into(series, first, end, values);
}

Json detect_spikes(std::span<const double> ft, OptionalSeries gb, OptionalSeries cb, OptionalSeries cw) {
  double duration_ms = 0;
  std::vector<double> counted;
  counted.reserve(ft.size());
  for (double v : ft) {
    if (v < kSpikeCeilingMs) {
      duration_ms += v;
      counted.push_back(v);
    }
  }
  const double duration = duration_ms / 1000;
  const std::vector<Spike> spikes = find_spikes(ft, gb, cb, cw);

  std::array<std::size_t, 4> sides{};
  std::vector<double> excesses;
  std::vector<double> spike_times;
  for (const Spike& s : spikes) {
    sides[s.cause] += 1;
    excesses.push_back(s.ft - s.baseline);
    spike_times.push_back(s.ft);
  }
  const std::optional<Periodicity> period = find_period(spikes);
  const bool has_cw = std::any_of(cw.begin(), cw.end(), [](const auto& v) { return v.has_value(); });

  Json out = Json::object();
  out["n"] = spikes.size();
  out["dur"] = rounded(duration);
  out["per_10s"] = duration > 0 ? rounded(static_cast<double>(spikes.size()) * 10 / duration) : Json(nullptr);
  out["period"] = period ? rounded(period->period) : Json(nullptr);
  out["regular"] = period ? rounded(period->regular) : Json(nullptr);
  Json side_counts = Json::object();
  for (std::size_t i = 0; i < kCauseNames.size(); ++i) side_counts[std::string(kCauseNames[i])] = sides[i];
  out["sides"] = std::move(side_counts);
  out["side"] = dominant_cause(sides);
  out["extra_ms"] = spikes.empty() ? Json(nullptr) : rounded(median_of(excesses));
  out["ft_ms"] = spikes.empty() ? Json(nullptr) : rounded(median_of(spike_times));
  out["med"] = counted.empty() ? Json(nullptr) : rounded(median_of(counted));
  out["has_cw"] = has_cw;
  return out;
}

}  // namespace vq::frames
