// The measurement of play, once per engine tick: whether this stretch of play is measured, the frames
// that arrived since the last tick, the close at the end of an analysed stretch, and what the user is
// told of it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frames/frame_stats.h"
#include "gamesettings/dlss_state.h"

namespace vq::gamesettings {

struct DlssTickInputs {
  bool playing = false;  // the game's frame capture runs
  bool match_analysis_on = false;
  std::string server;  // the game server's address; empty when none or not playing
  double now = 0.0;
  bool english = false;
};

// Where the tick takes its frames from: the running frame count and the frames after a count.
struct DlssFrameSource {
  std::function<std::uint64_t()> count_total;
  std::function<std::optional<frames::FrameSeries>(std::uint64_t cursor)> since;
};

struct DlssNotice {
  std::string title;
  std::vector<std::string> lines;
  std::string colour;
  double seconds = 0.0;
};

// What the progress window is told: shown with its counters, its seconds updated, or hidden.
struct DlssProgress {
  enum class Action { none, show, update, hide };
  Action action = Action::none;
  std::string title;
  std::string text;
  std::string colour;
  std::uint32_t recorded_s = 0;
  std::uint32_t target_s = 0;
};

struct DlssTickResult {
  std::vector<DlssNotice> notices;  // queued by the caller once the lock is released
  std::vector<DlssProgress> progress;
  std::vector<std::string> log_lines;  // for presentmon.log; only while the state has its file
};

// The caller holds the state's lock for the whole call.
DlssTickResult dlss_engine_tick(DlssState& state, const DlssTickInputs& in, const DlssFrameSource& frames);

}  // namespace vq::gamesettings
