// One PresentMon run's CSV: finds the header, then hands each row of the game's swap chain to the
// frame statistics and the sinks.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "frames/capture_handle.h"
#include "frames/frame_stats.h"
#include "frames/presentmon_columns.h"
#include "frames/swap_chain_filter.h"

namespace vq::frames {

inline constexpr std::string_view kStatusCapturing = "Capturando cuadros";
inline constexpr std::string_view kStatusUnknownFormat = "Formato de PresentMon no reconocido";

class CsvRun {
 public:
  CsvRun(FrameHub& hub, CaptureHandle& handle, std::filesystem::path presentmon_log);

  // One trimmed line at `seconds` since the run started, arriving at Unix time `now`.
  void take_line(std::string_view line, double seconds, double now);

  bool has_header() const { return map_.has_value(); }

 private:
  void take_header_candidate(std::string_view line);
  void take_row(std::string_view line, double seconds, double now);
  void hand_out(const ParsedRow& row, PushResult&& pushed);

  FrameHub& hub_;
  CaptureHandle& handle_;
  std::filesystem::path log_;
  std::optional<ColumnMap> map_;
  std::optional<RowReader> rows_;
  SwapChainFilter swap_chains_;
  int logged_output_lines_ = 0;
  bool first_frame_logged_ = false;
};

}  // namespace vq::frames
