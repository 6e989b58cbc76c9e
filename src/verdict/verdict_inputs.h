// What every rule of a capture's verdict reads: the capture's parts, the values derived once from
// its frames, the game's settings rows and the lists the rules write to.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "verdict/capture_series.h"

namespace vq::verdict {

// The findings in the order the rules made them, and the short remarks on what went well.
struct VerdictLists {
  base::Json findings = base::Json::array();
  std::vector<std::string> good;
};

// The game's settings rows the rules judge; null where the capture has no such row.
struct SettingRows {
  const base::Json* reflex = nullptr;
  const base::Json* anti_lag = nullptr;
  const base::Json* frame_generation = nullptr;
  const base::Json* vsync = nullptr;
  const base::Json* texture_streaming = nullptr;
  const base::Json* shader_preload = nullptr;
  const base::Json* fps_limit = nullptr;
};

// The capture as the rules see it. Objects that are missing or of another kind read as empty.
struct VerdictInputs {
  const base::Json& capture;
  const base::Json& stats;
  const base::Json& sensor_stats;
  const base::Json& context;
  const CaptureSeries& series;
  SettingRows rows;
  std::optional<double> max_hz;         // only a number other than 0
  std::optional<double> vram_total_gb;  // only a number other than 0
};

// The values derived once from the frames, before any rule runs.
struct VerdictBasis {
  std::size_t frame_count = 0;
  double ft_median = 0;
  double duration_s = 0;
  double stutter_time_pct = 0;
  double minutes = 0;
  std::vector<double> end_times;  // when each frame ended, s from the start
  double spike_threshold_ms = 0;
  std::vector<std::size_t> spikes;  // frames of a stutter's length, in frame order
  double spikes_per_min = 0;
  std::size_t loading_pauses = 0;
  bool fps_valid = false;
  double low_ratio = 0;  // 1 % low over the average; 0 unless fps_valid
};

// A statistic of the capture's `stats`: only a JSON number counts.
std::optional<double> stat_number(const base::Json& stats, std::string_view key);
// The same, where 0 also means missing.
std::optional<double> stat_nonzero(const base::Json& stats, std::string_view key);

// The `avg` or `max` of one sensor summary of `sensor_stats`, when it is a number.
std::optional<double> summary_number(const base::Json& sensor_stats, std::string_view sensor,
                                     std::string_view field);

}  // namespace vq::verdict
