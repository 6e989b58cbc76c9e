// PresentMon's CSV columns by frame key, and the cheap reading of one data row.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frames/frame_record.h"

namespace vq::frames {

enum class FrameKey : std::size_t { ft, gb, cb, cw, gq, lat, pclat, inp, mode, sc, dc, ftype };
inline constexpr std::size_t kFrameKeyCount = 12;

struct Column {
  FrameKey key;
  std::array<std::string_view, 4> names;  // in order of preference; empty names unused
};

// PresentMon has renamed its columns across versions; the first name found wins.
inline constexpr std::array<Column, kFrameKeyCount> kColumns{
    Column{FrameKey::ft, {"MsBetweenPresents", "msBetweenPresents", "FrameTime"}},
    Column{FrameKey::gb, {"MsGPUBusy", "GPUBusy", "msGPUActive", "MsGPUActive"}},
    Column{FrameKey::cb, {"MsCPUBusy", "CPUBusy"}},
    Column{FrameKey::cw, {"MsCPUWait", "CPUWait"}},
    Column{FrameKey::gq, {"MsGPULatency", "GPULatency"}},
    Column{FrameKey::lat, {"DisplayLatency", "MsDisplayLatency"}},
    Column{FrameKey::pclat, {"MsPCLatency", "PCLatency"}},
    Column{FrameKey::inp, {"MsAllInputToPhotonLatency", "AllInputToPhotonLatency"}},
    Column{FrameKey::mode, {"PresentMode"}},
    Column{FrameKey::sc, {"SwapChainAddress"}},
    Column{FrameKey::dc, {"MsBetweenDisplayChange", "DisplayedTime"}},
    Column{FrameKey::ftype, {"FrameType"}},
};

// A line is PresentMon's header when it names the Application column among others.
bool is_header_line(std::string_view line);

// Splits at every comma into `fields`, reusing its storage; fields point into `line`.
void split_commas(std::string_view line, std::vector<std::string_view>& fields);

// A decimal number after trimming blanks; nothing unless the whole field reads as a finite number.
std::optional<double> parse_field_number(std::string_view field);

class ColumnMap {
 public:
  // Column names as they stand, compared exactly.
  static ColumnMap from_header(std::string_view header);

  std::optional<std::size_t> index(FrameKey key) const { return index_[static_cast<std::size_t>(key)]; }
  bool has_frame_time() const { return index(FrameKey::ft).has_value(); }
  // The header's column names joined by ",", for the log.
  const std::string& names() const { return names_; }

 private:
  std::array<std::optional<std::size_t>, kFrameKeyCount> index_{};
  std::string names_;
};

// Reads data rows by a column map. Keeps its field storage, so a warm reader allocates nothing.
class RowReader {
 public:
  explicit RowReader(const ColumnMap& map) : map_(map) {}

  // Splits the line; false when it is too short to hold the frame time.
  bool split(std::string_view line);
  // The raw text of a column of the split row, when the column exists and lies within the row.
  std::optional<std::string_view> field(FrameKey key) const;
  // The frame keys of the split row.
  ParsedRow parse() const;

 private:
  std::optional<double> number(FrameKey key) const;

  const ColumnMap& map_;
  std::vector<std::string_view> fields_;
};

}  // namespace vq::frames
