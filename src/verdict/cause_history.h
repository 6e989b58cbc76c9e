// The causes of the stutters of the last ten minutes and their tally, and the cause context the
// live snapshot shows beside it.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "frames/frame_record.h"
#include "verdict/stutter_cause.h"

namespace vq::verdict {

inline constexpr std::size_t kMaxCauseHistory = 300;
inline constexpr double kCauseWindowSecs = 600;

struct CauseEntry {
  std::string key;
  std::string cause;
  double t = 0;  // Unix seconds of the stutter frame
  std::string tip;
};

// Oldest first.
using CauseHistory = std::deque<CauseEntry>;

// Appends one entry, dropping the oldest beyond kMaxCauseHistory.
void remember_cause(CauseHistory& history, CauseEntry entry);

// Drops the entries older than kCauseWindowSecs at `now`, then tallies the rest:
// {n, list: [{key, n, cause, tip}]}, the most frequent key first, equal counts in the order the keys
// first appear; each item's cause and tip are those of its newest entry.
base::Json stutter_causes_block(CauseHistory& history, double now);

// The snapshot's `cctx`: the summary's disk, download and graphics-memory readings and the share of
// processor time spent in deferred procedure calls and interrupts.
base::Json cause_context(const base::Json& summary, std::optional<double> dpc_pct);

// One stutter event of the tick as it goes on to the recording and the live events.
struct StutterEvent {
  std::string kind, level, text;
};

// Pairs the tick's stutter events with their frame details by position: an event with a detail is
// judged, remembered and gets the cause in its text; one without keeps its own text.
std::vector<StutterEvent> attribute_tick_stutters(CauseHistory& history,
                                                  const std::vector<frames::FrameEvent>& events,
                                                  const std::vector<frames::HitchSample>& details,
                                                  const base::Json& summary);

}  // namespace vq::verdict
