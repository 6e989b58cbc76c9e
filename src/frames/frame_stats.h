// The per-frame data of the running capture and the hub that shares it between the PresentMon reader,
// the engine and the analysis.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/guarded.h"
#include "base/json.h"
#include "frames/frame_record.h"
#include "frames/ring.h"

namespace vq::frames {

inline constexpr std::size_t kFrameRingSize = 16'000;
inline constexpr std::size_t kDisplayLatencyRingSize = 600;
inline constexpr std::size_t kLatencyRingSize = 6'000;
inline constexpr std::size_t kLatencySourceRingSize = 600;
inline constexpr std::size_t kPresentModeRingSize = 600;
inline constexpr std::size_t kStutterRingSize = 5'000;
inline constexpr std::size_t kHistogramBins = 5'000;
inline constexpr double kHistogramBinMs = 0.05;
inline constexpr std::size_t kOverflowLimit = 5'000;

enum class LatencySource : std::uint8_t { pcl, input, est };
const char* latency_source_text(LatencySource source);

struct FrameStats {
  std::optional<double> baseline;
  Ring<double> ft{kFrameRingSize}, gb{kFrameRingSize}, cb{kFrameRingSize}, cw{kFrameRingSize},
      gq{kFrameRingSize};
  Ring<double> display_latency{kDisplayLatencyRingSize};
  Ring<double> latency{kLatencyRingSize};
  Ring<LatencySource> latency_src{kLatencySourceRingSize};
  Ring<std::string> present_modes{kPresentModeRingSize};
  std::vector<std::uint32_t> histogram;
  std::vector<double> overflow;
  std::uint64_t hist_count = 0;
  double hist_sum = 0;
  Ring<double> stutter_times{kStutterRingSize};
  double session_time = 0;
  std::optional<base::Json> session_cache;
  std::map<std::string, std::uint64_t, std::less<>> frame_types;
  std::uint64_t total = 0;
  std::uint64_t stutters = 0;
  std::uint64_t hitches = 0;
  double last_frame = 0;
  double stretch_start = 0;
  double last_hitch_event = 0;
  double last_lag_event = 0;
  std::uint64_t swap_chains = 0;
};

// Empty statistics whose stretch starts at `now`, with all ring and histogram storage in place.
FrameStats new_frame_stats(double now);

// The one record of the frame capture. Each member has its own lock; no operation takes two at once.
struct FrameHub {
  FrameHub();

  base::Guarded<std::vector<base::Json>> cap_hints;  // {fps, src, …} known frame-rate limits
  base::Guarded<std::vector<FrameEvent>> events;
  base::Guarded<std::vector<FrameSink>> sinks;
  base::Guarded<std::vector<HitchSample>> hitch_samples;
  base::Guarded<FrameStats> stats;
  base::Guarded<std::optional<double>> refresh_hz;
  base::Guarded<bool> vsync;
};

void reset_frame_stats(FrameHub& hub, double now);
double last_frame_time(const FrameHub& hub);
std::uint64_t frame_count_total(const FrameHub& hub);

// Frames oldest first; the optional series hold nothing where the row had no valid value.
struct FrameSeries {
  std::vector<double> ft;
  std::vector<std::optional<double>> gb, cb, cw;
};

// The frames taken since `cursor` (a value of frame_count_total). Nothing when the statistics were
// reset since, or when more frames came than the rings hold.
std::optional<FrameSeries> frame_times_since(const FrameHub& hub, std::uint64_t cursor);

// Share of generated frames among the frames that had a frame type; nothing when none had one.
std::optional<double> frame_gen_share(const FrameHub& hub);

struct Hitch {
  FrameEvent event;
  HitchSample sample;
};

struct PushResult {
  bool taken = false;
  std::optional<double> latency;
  std::optional<Hitch> hitch;
};

// Records one row arriving at `now`. Frames outside (0, 5000] ms, or without a frame time, are
// refused whole.
PushResult push_frame(FrameHub& hub, const ParsedRow& row, double now);

}  // namespace vq::frames
