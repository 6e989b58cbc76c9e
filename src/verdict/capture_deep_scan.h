// The deep scan of one saved capture: what limited its frame rate, what its stutters were and
// where they came from, and whether it carries the sensors the stutter causes rely on.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "base/json.h"
#include "verdict/capture_series.h"

namespace vq::verdict {

// The fewest frame times a capture needs to be scanned.
inline constexpr std::size_t kMinScannedFrames = 120;

// The preset part of the scan for a capture recorded with a DLSS preset letter; it belongs to
// the owner of the DLSS measurement, which may keep what it learns from the capture.
using PresetScan = std::function<base::Json(const CaptureSeries& capture, std::string_view letter)>;

// The DLSS measurement's scan: the capture measured for its letter, and the DLSS status it leaves.
PresetScan dlss_measurement_scan();

// Null when the capture holds fewer than kMinScannedFrames frame times; otherwise {bound, stutter,
// preset, has_io}. Without a preset letter `preset` says why there is none; with one it is what
// `preset_scan` gives, or null when there is none to ask. A plausible video-memory peak is kept for
// the DLSS advice.
base::Json capture_deep_scan(const base::Json& capture, bool english, const PresetScan& preset_scan = {});

// The first character of the context's preset letter; nothing when it is missing or empty.
std::optional<std::string_view> capture_preset_letter(const CaptureSeries& capture);

// The highest video-memory use of the capture, percent with one decimal, when it is a plausible
// reading (above 0, at most 100).
std::optional<double> capture_vram_peak(const CaptureSeries& capture);

// Whether some sample carries the game's disk reads, its downloads or its video-memory use.
bool capture_has_io(const CaptureSeries& capture);

}  // namespace vq::verdict
