/*
 * Reads a saved capture into typed series once, hands them to the frame-bound and stutter
 * analyses, and gathers the answers in one JSON object. The preset part goes through a callback
 * that the caller passes in, and dlss_measurement_scan builds the one backed by the DLSS
 * measurement. The memory peak does not appear in the result; it goes to the DLSS state as a side
 * effect.
 */
#include "verdict/capture_deep_scan.h"

#include <algorithm>
#include <cmath>

#include "base/rounding.h"
#include "base/utf8.h"
#include "gamesettings/dlss_recommendation.h"
#include "gamesettings/dlss_state.h"
#include "verdict/frame_bound.h"
#include "verdict/scan_text.h"
#include "verdict/stutter_analysis.h"

namespace vq::verdict {
namespace {

using base::Json;

constexpr Bilingual kNoPresetLetter{
    "Esta captura no trae el preset de DLSS con el que se grabó (es de una versión anterior, la "
    "tarjeta no es NVIDIA RTX o el juego no usaba DLSS).",
    "This capture doesn't include the DLSS preset it was recorded with (it's from an older "
    "version, the card isn't NVIDIA RTX or the game wasn't using DLSS)."};

constexpr double kMaxVramPct = 100;

Json preset_part(const CaptureSeries& capture, bool english, const PresetScan& preset_scan) {
  const auto letter = capture_preset_letter(capture);
  if (!letter) return Json{{"ok", false}, {"why", kNoPresetLetter.in(english)}};
  // Calling an empty std::function throws, and the callback is empty by default, so this test has
  // to come before the call.
  if (!preset_scan) return nullptr;
  return preset_scan(capture, *letter);
}

}  // namespace

PresetScan dlss_measurement_scan() {
  return [](const CaptureSeries& capture, std::string_view letter) {
    return gamesettings::dlss_capture_preset_scan(capture.ft, capture.gb, capture.cb, letter,
                                                  capture.context.start_ts.value_or(0.0));
  };
}

std::optional<std::string_view> capture_preset_letter(const CaptureSeries& capture) {
  const auto& letter = capture.context.dlss_letter;
  if (!letter || letter->empty()) return std::nullopt;
  // The result is a view, not a string of its own, so the capture must outlive it.
  return base::utf8_prefix(*letter, 1);
}

std::optional<double> capture_vram_peak(const CaptureSeries& capture) {
  const auto values = sample_numbers(capture.samples, &SensorSample::vram_pct);
  if (values.empty()) return std::nullopt;
  const double peak = *std::max_element(values.begin(), values.end());
  if (!(peak > 0 && peak <= kMaxVramPct)) return std::nullopt;
  // Rounds to one decimal by scaling: 87.46 becomes 874.6, then 875, then 87.5.
  return base::round_half_away(peak * 10) / 10;
}

bool capture_has_io(const CaptureSeries& capture) {
  // Tests presence, not size: a reading of 0 in a single sample is enough.
  return std::any_of(capture.samples.begin(), capture.samples.end(),
                     [](const SensorSample& s) { return s.game_io || s.dl_mbs || s.vram_pct; });
}

Json capture_deep_scan(const Json& capture, bool english, const PresetScan& preset_scan) {
  const CaptureSeries series = CaptureSeries::from_capture(capture);
  if (series.ft.size() < kMinScannedFrames) return nullptr;

  Json out = Json::object();
  out["bound"] = frame_bound_analysis(series, english);
  out["stutter"] = spike_cause_analysis(series, english);
  out["preset"] = preset_part(series, english, preset_scan);
  out["has_io"] = capture_has_io(series);
  if (const auto peak = capture_vram_peak(series)) gamesettings::dlss_set_vram_peak(*peak);
  return out;
}

}  // namespace vq::verdict
