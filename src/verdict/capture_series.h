// A saved capture read once into typed series. The capture file is JSON with loosely typed
// arrays; the analyses of a capture work on these vectors instead, so every value is checked
// once, whatever the number of rules that read it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace vq::verdict {

// One of the heaviest other programs a sample lists: its name and processor percent.
struct BackgroundProgram {
  std::string name;
  double cpu_pct = 0;
};

// One per-second sample of the recording. A reading is absent when the sample held no finite
// number under its key.
struct SensorSample {
  bool filled = false;      // the sample was an object with at least one key
  std::optional<double> t;  // seconds since the recording began
  std::optional<double> cpu_util;
  std::optional<double> vram_pct;
  std::optional<double> vram_gb;
  std::optional<double> gpu_util;
  std::optional<double> gpu_clock;
  std::optional<double> gpu_hotspot;
  std::optional<double> gpu_temp;
  std::optional<double> cpu_clock;
  std::optional<double> cpu_temp;
  std::optional<double> ram_pct;
  std::optional<double> game_cpu;
  std::optional<double> bg_cpu;
  std::optional<double> game_io;
  std::optional<double> dl_mbs;
  std::optional<double> dpc_pct;
  std::vector<BackgroundProgram> bg_top;  // the well-formed [name, percent] pairs, in order
};

using SampleReading = std::optional<double> SensorSample::*;

// One event of the recording.
struct CaptureEvent {
  std::optional<double> t;  // seconds since the recording began
  std::optional<std::string> text;
};

// What the analyses read of the capture's context.
struct CaptureContext {
  std::optional<std::string> dlss_letter;
  std::optional<double> start_ts;
  std::optional<double> vram_total_gb;
};

// A sample's time when it has none: far before any stutter, so it is never the nearest.
inline constexpr double kUntimedSampleTime = -1000000000.0;

class CaptureSeries {
 public:
  // Never fails: a missing or mistyped key gives an empty series or an absent value. A frame time
  // that is not a finite number becomes 0 ms, so frame indices stay aligned with the busy times.
  static CaptureSeries from_capture(const base::Json& capture);

  std::vector<double> ft;                 // frame times, ms
  std::vector<std::optional<double>> gb;  // GPU Busy per frame, ms
  std::vector<std::optional<double>> cb;  // CPU Busy per frame, ms
  std::vector<std::optional<double>> cw;  // CPU Wait per frame, ms
  std::vector<std::optional<double>> il;  // input lag per frame, ms
  std::vector<SensorSample> samples;      // oldest first
  std::vector<CaptureEvent> events;       // oldest first
  CaptureContext context;

  // The sample whose time is closest to `t`, an untimed sample counting as kUntimedSampleTime and
  // the earlier sample winning a tie; nothing when there are no samples. Binary search.
  const SensorSample* nearest_sample(double t) const;

  // The first sample in recorded order whose time is not before `t`, else the last one; an untimed
  // sample counts as time 0. Binary search over samples recorded in time order.
  const SensorSample* first_sample_from(double t) const;

  // Rebuilds the time index behind nearest_sample; call after changing `samples` by hand.
  void index_samples();

 private:
  std::vector<std::size_t> by_time_;  // sample indices ordered by (time, index)
};

// The time of a sample as nearest_sample sees it.
double sample_time(const SensorSample& sample);

// The readings of one key over the samples that hold it, in sample order.
std::vector<double> sample_numbers(const std::vector<SensorSample>& samples, SampleReading key);

}  // namespace vq::verdict
