// The advice built from the DLSS measurements: the preset to use with a frame-rate estimate for every
// preset the PC can use, what limits the game, and the DLSS quality mode to set in the game.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json.h"
#include "gamesettings/dlss_state.h"

namespace vq::gamesettings {

struct DlssMode {
  std::string_view name;
  double render_scale;  // share of the output height rendered
};

inline constexpr std::array<DlssMode, 4> kDlssModeTable{{
    {"Maximum Quality", 0.667},
    {"Balanced", 0.58},
    {"Maximum Performance", 0.5},
    {"Ultra Performance", 0.333},
}};

base::Json dlss_status_json(const DlssState& state);
base::Json dlss_status();
std::string dlss_preds_text(const base::Json& status);
// One row of the prediction text, or nothing for a row that is left out.
std::optional<std::string> format_prediction_row(const base::Json& row);
std::optional<std::string> dlss_recommended_fix_id();
std::optional<std::string> dlss_mode_advice(const DlssState& state);
std::optional<std::string> dlss_advised_mode();
void dlss_store_advised_mode();

// What the measurement of play holds, for the page: {state, armed, rec_s, started, blocked}: the status
// word, whether a measurement is armed (the word alone reads "armed" before the first measurement too),
// the seconds of play gathered for it, whether a stretch of play is being recorded now (false between
// matches, while what a short one gathered waits for the next), and why nothing would be measured now
// (null when something would).
base::Json dlss_measurement_json(const UnmeasuredGame& game);

// The preset part of a saved capture's deep scan: the capture measured for its recorded letter,
// then the status with `measured`, `preset`, `ok` and `preds_txt`.
base::Json dlss_capture_preset_scan(std::span<const double> frame_times,
                                    std::span<const std::optional<double>> gpu_busy,
                                    std::span<const std::optional<double>> cpu_busy, std::string_view letter,
                                    double capture_start);

}  // namespace vq::gamesettings
