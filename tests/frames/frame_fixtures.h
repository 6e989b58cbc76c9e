// Small builders of frame rows and hubs for the frame tests.
#pragma once

#include <optional>
#include <vector>

#include "frames/frame_stats.h"

namespace vq::frames::testing {

inline ParsedRow row_ft(double ft) {
  ParsedRow row;
  row.ft = ft;
  return row;
}

// Pushes `count` frames of `ft` ms, spaced by their own frame time from `start`; returns the time
// after the last one.
inline double push_frames(FrameHub& hub, std::size_t count, double ft, double start,
                          const ParsedRow& shape = {}) {
  double now = start;
  for (std::size_t i = 0; i < count; ++i) {
    ParsedRow row = shape;
    row.ft = ft;
    now += ft / 1000;
    push_frame(hub, row, now);
  }
  return now;
}

}  // namespace vq::frames::testing
