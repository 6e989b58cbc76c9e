/*
 * Keeps the statistics of the running capture behind the lock of hub.stats. push_frame checks a
 * row, records it in the rings, counters and histogram, and finally judges it against the
 * baseline, which is only read here. The query functions take the same lock and return copies or
 * plain values. Frame numbers come from the running total, so a reader can keep an earlier total
 * as a cursor and later ask for what came after it.
 */
#include "frames/frame_stats.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "base/saturate.h"
#include "base/unicode.h"

namespace vq::frames {
namespace {

constexpr double kMaxFrameMs = 5'000;
constexpr double kStretchGapSecs = 2.5;
constexpr double kLatencyCeilingMs = 500;
constexpr double kHitchCeilingMs = 700;
constexpr double kHitchFloorMs = 50;
constexpr double kHitchRedMs = 80;
constexpr double kHitchQuietSecs = 5;
constexpr double kHitchEventGapSecs = 1.5;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool in_latency_range(const std::optional<double>& v) { return v && *v > 0 && *v < kLatencyCeilingMs; }

struct ChosenLatency {
  double value;
  LatencySource source;
};

std::optional<ChosenLatency> choose_latency(const ParsedRow& row, double ft) {
  if (in_latency_range(row.pclat)) return ChosenLatency{*row.pclat, LatencySource::pcl};
  if (in_latency_range(row.inp)) return ChosenLatency{*row.inp, LatencySource::input};
  if (in_latency_range(row.lat)) return ChosenLatency{ft * 0.5 + *row.lat, LatencySource::est};
  return std::nullopt;
}

void count_into_histogram(FrameStats& s, double ft) {
  s.hist_count += 1;
  s.hist_sum += ft;
  // A frame of 16.72 ms gives 334.4 and lands in bin 334. The bins end at 250 ms; longer frames
  // are kept one by one until the overflow list is full, but still count in hist_count and
  // hist_sum.
  const std::uint64_t bin = base::saturate_to_u64(ft / kHistogramBinMs);
  if (bin < kHistogramBins) {
    s.histogram[bin] += 1;
  } else if (s.overflow.size() < kOverflowLimit) {
    s.overflow.push_back(ft);
  }
}

// Stutters and hitches are judged against the live baseline; before the first live snapshot there is
// none and nothing is counted.
std::optional<Hitch> judge_against_baseline(FrameStats& s, const ParsedRow& row, double ft, double now) {
  if (!s.baseline) return std::nullopt;
  const double b = *s.baseline;
  // The larger limit applies: a baseline of 10 ms gives max(25, 18) = 25, while 4 ms gives max(10,
  // 12) = 12, so that small changes at high frame rates do not count.
  if (ft > std::max(2.5 * b, b + 8)) {
    s.stutter_times.push(now);
    s.stutters += 1;
  }
  // With a baseline of 10 ms the limit is max(40, 50) = 50 ms; with 20 ms it is 80. The first 5
  // seconds of a stretch count no hitches, though they do count stutters.
  const bool hitch =
      ft < kHitchCeilingMs && ft >= std::max(4 * b, kHitchFloorMs) && now - s.stretch_start > kHitchQuietSecs;
  if (!hitch) return std::nullopt;
  s.hitches += 1;
  // A hitch soon after a reported one is counted but makes no event and no sample.
  if (!(now - s.last_hitch_event > kHitchEventGapSecs)) return std::nullopt;
  s.last_hitch_event = now;
  return Hitch{FrameEvent{"hitch", ft >= kHitchRedMs ? "red" : "yellow",
                          fmt::format("Tirón de {:.0f} ms (lo normal es {:.1f} ms)", ft, b)},
               HitchSample{row.gb, row.cb, now, ft, b}};
}

}  // namespace

const char* latency_source_text(LatencySource source) {
  switch (source) {
    case LatencySource::pcl:
      return "pcl";
    case LatencySource::input:
      return "input";
    case LatencySource::est:
      return "est";
  }
  return "";
}

FrameStats new_frame_stats(double now) {
  FrameStats s;
  for (Ring<double>* ring :
       {&s.ft, &s.gb, &s.cb, &s.cw, &s.gq, &s.display_latency, &s.latency, &s.stutter_times}) {
    ring->reserve_all();
  }
  s.latency_src.reserve_all();
  s.present_modes.reserve_all();
  s.histogram.assign(kHistogramBins, 0);
  s.overflow.reserve(kOverflowLimit);
  s.stretch_start = now;
  return s;
}

FrameHub::FrameHub() : stats(new_frame_stats(0)) {}

void reset_frame_stats(FrameHub& hub, double now) {
  // Built before locking, so the lock is held only for the swap.
  FrameStats fresh = new_frame_stats(now);
  {
    auto stats = hub.stats.lock();
    std::swap(*stats, fresh);
  }
  // The old statistics are freed here, outside the lock.
}

double last_frame_time(const FrameHub& hub) { return hub.stats.lock()->last_frame; }

std::uint64_t frame_count_total(const FrameHub& hub) { return hub.stats.lock()->total; }

std::optional<FrameSeries> frame_times_since(const FrameHub& hub, std::uint64_t cursor) {
  const auto s = hub.stats.lock();
  // A cursor beyond the total can only come from before a reset. Otherwise the difference is the
  // number of new frames: total 1000 and cursor 900 ask for the newest 100.
  if (cursor > s->total) return std::nullopt;
  const std::uint64_t n = s->total - cursor;
  if (n > s->ft.size()) return std::nullopt;
  const auto count = static_cast<std::size_t>(n);
  FrameSeries out;
  out.ft = s->ft.newest_oldest_first(count);
  auto optional_series = [count](const Ring<double>& ring) {
    std::vector<std::optional<double>> series;
    series.reserve(count);
    for (double v : ring.newest_oldest_first(count)) {
      // NaN marks a missing value inside the rings and becomes an empty optional on the way out.
      series.push_back(std::isnan(v) ? std::nullopt : std::optional<double>(v));
    }
    return series;
  };
  out.gb = optional_series(s->gb);
  out.cb = optional_series(s->cb);
  out.cw = optional_series(s->cw);
  return out;
}

std::optional<double> frame_gen_share(const FrameHub& hub) {
  static constexpr std::array<std::string_view, 5> kRealFrameTypes{"application", "repeated", "notset",
                                                                   "unspecified", "nan"};
  std::uint64_t sum = 0;
  std::uint64_t real = 0;
  {
    const auto s = hub.stats.lock();
    for (const auto& [type, count] : s->frame_types) {
      sum += count;
      // Types are compared in lower case, and any type outside the list counts as generated: 60
      // rows of "Application" and 40 of an unlisted type give 40 / 100 = 0.4.
      const std::string lower = base::to_lower_utf8(type);
      for (std::string_view kind : kRealFrameTypes) {
        if (lower == kind) real += count;
      }
    }
  }
  if (sum == 0) return std::nullopt;
  return static_cast<double>(sum - real) / static_cast<double>(sum);
}

PushResult push_frame(FrameHub& hub, const ParsedRow& row, double now) {
  if (!row.ft || !std::isfinite(*row.ft) || *row.ft <= 0 || *row.ft > kMaxFrameMs) return {};
  const double ft = *row.ft;
  const std::optional<ChosenLatency> latency = choose_latency(row, ft);

  PushResult result;
  result.taken = true;
  if (latency) result.latency = latency->value;

  auto s = hub.stats.lock();
  // This must compare with the previous frame, so last_frame is updated further down. After a
  // reset last_frame is 0, so the first frame at a Unix time starts a new stretch.
  if (now - s->last_frame > kStretchGapSecs) s->stretch_start = now;
  s->ft.push(ft);
  if (row.ftype && !row.ftype->empty()) {
    // The map's transparent comparison looks up the view directly; a string is made only for a
    // type not seen before.
    auto it = s->frame_types.find(*row.ftype);
    if (it == s->frame_types.end()) it = s->frame_types.emplace(std::string(*row.ftype), 0).first;
    it->second += 1;
  }
  // These rings get one entry per frame, even without a value, so that the same position means the
  // same frame as in ft; frame_times_since depends on it.
  s->gb.push(row.gb.value_or(kNaN));
  s->cb.push(row.cb.value_or(kNaN));
  s->cw.push(row.cw.value_or(kNaN));
  s->gq.push(row.gq);
  s->total += 1;
  // The latency rings take only values that exist, so their positions do not match those of ft.
  if (row.lat) s->display_latency.push(*row.lat);
  if (latency) {
    s->latency.push(latency->value);
    s->latency_src.push(latency->source);
  }
  if (row.mode && !row.mode->empty()) s->present_modes.push(*row.mode);
  count_into_histogram(*s, ft);
  s->last_frame = now;
  result.hitch = judge_against_baseline(*s, row, ft, now);
  return result;
}

}  // namespace vq::frames
