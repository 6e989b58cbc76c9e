// What one PresentMon row carries into the frame statistics and out to the per-frame sinks.
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vq::frames {

// One accepted CSV row by its frame keys. The texts point into the reader's line buffer and live only
// until the next line is read.
struct ParsedRow {
  std::optional<double> ft, gb, cb, cw, lat, pclat, inp, dc;
  double gq = std::numeric_limits<double>::quiet_NaN();
  std::optional<std::string_view> mode, sc, ftype;
};

// Handed to every sink for each frame the statistics took.
struct FrameRecord {
  std::optional<double> gb, cb, cw, lat;
  std::optional<double> latency;  // the input latency chosen for the frame
  double ft = 0;
};

using FrameSink = std::function<void(const FrameRecord&)>;

// An on-screen event: kind "hitch" or "lag", level "red" or "yellow".
struct FrameEvent {
  std::string kind, level, text;
};

struct HitchSample {
  std::optional<double> gb, cb;
  double time = 0;  // Unix seconds of the frame
  double ft = 0;
  double baseline = 0;
};

}  // namespace vq::frames
