/*
 * Turns stored preset measurements into advice: a status object with a recommended preset and
 * estimated frame rates, and a quality mode to set in the game. Both fit a small frame-time model
 * to the measurement of the last preset, then ask what that model gives for other GPU costs. The
 * preset path goes from the CPU picture through the rates to the recommendation and ends in JSON,
 * which the text and fix-id functions read back. Functions handed the shared state expect its lock
 * to be held already; the parameterless ones lock it themselves.
 */
#include "gamesettings/dlss_recommendation.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/json_lookup.h"
#include "base/rounding.h"
#include "base/unicode.h"
#include "gamesettings/dlss_costs.h"
#include "gamesettings/dlss_state_file.h"

namespace vq::gamesettings {
namespace {

// Used as the pixel count when either display dimension is unset or not positive.
constexpr double kDefaultPixels = 3686400.0;
constexpr double kGpuLimitedShare = 0.6;
constexpr double kCpuShareOfFrame = 0.85;
constexpr double kCappedFlatShare = 0.7;
constexpr double kCappedCpuShare = 0.95;
constexpr double kCpuFloorShare = 0.9;
constexpr double kMinGpuMs = 0.2;
constexpr double kTargetShare = 0.95;
constexpr double kCostTolerance = 1e-9;
constexpr unsigned kNewPresetsGeneration = 40;
constexpr double kMinRenderedHeight = 715.0;
constexpr double kFixedGpuShare = 0.3;
constexpr double kVariableGpuShare = 0.7;

// The first usable letter that reaches the target rate wins, so position here counts for more than
// speed. Every letter in these lists needs an entry in the rates map.
constexpr std::array<char, 6> kPreference{'M', 'L', 'K', 'J', 'F', 'E'};
constexpr std::array<char, 6> kUltraPreference{'L', 'M', 'K', 'J', 'F', 'E'};

// The soft maximum by which CPU and GPU time make a frame time.
double l10(double a, double b) { return std::pow(std::pow(a, 10.0) + std::pow(b, 10.0), 0.1); }

// Infinity and NaN become null, because casting them to an integer is undefined.
base::Json rounded_whole(double x) {
  if (!std::isfinite(x)) return nullptr;
  return static_cast<std::int64_t>(base::round_half_away(x));
}

// The scale is the power of ten to keep: with 10, 12.34 becomes 123.4, then 123, then 12.3.
base::Json rounded_to(double x, double scale) {
  return base::json_number(base::round_half_away(x * scale) / scale);
}

base::Json letter_json(std::optional<char> letter) {
  return letter ? base::Json(std::string(1, *letter)) : base::Json(nullptr);
}

// The shortened words match both the Spanish and the English mode name. An unset mode reads as
// empty and gives false.
bool ultra_mode(const DlssState& state) {
  const std::string mode = base::ascii_lower(state.upscaler_mode.value_or(""));
  return mode.find("ultra rend") != std::string::npos || mode.find("ultra perf") != std::string::npos;
}

const char* state_word(const DlssState& state) {
  if (state.armed) return state.frame_cursor || state.running.frames > 0 ? "recording" : "armed";
  return state.last ? "ready" : "armed";
}

// What limits the measured play, and the CPU time the model works with.
struct CpuPicture {
  bool capped = false;
  double cpu = 0.0;
};

// A GPU-limited game keeps its measured CPU time, held to 85% of the frame. Otherwise the CPU is
// taken to fill at least 90% of it, and the rate counts as capped when frame times are flat and
// neither side fills the frame. With ft 10, gpu 7, cpu 6, gshare 0.1 and flat 0.8 the result is
// capped with a CPU time of 9.
CpuPicture cpu_picture(const PresetMeasurement& v) {
  if (v.gshare >= kGpuLimitedShare) return {false, std::min(v.cpu, kCpuShareOfFrame * v.ft)};
  const bool capped =
      v.flat >= kCappedFlatShare && kCpuShareOfFrame * v.ft > v.gpu && kCappedCpuShare * v.ft > v.cpu;
  return {capped, std::min(v.ft, std::max(v.cpu, kCpuFloorShare * v.ft))};
}

struct PresetRate {
  double fps = 0.0;
  bool measured = false;
};

// Measured presets report their own rate. For the others the GPU time of the last preset is
// shifted by the difference in preset cost and put through the model, so state.last must be set.
std::map<char, PresetRate> preset_rates(const DlssState& state, const PresetMeasurement& v, double cpu,
                                        double overhead, double pixels) {
  std::map<char, double> cost;
  for (char p : kMeasuredPresets) cost[p] = preset_gpu_cost(p, state.gpu_name, state.gpu_score, pixels);
  const double cost_last = preset_gpu_cost(*state.last, state.gpu_name, state.gpu_score, pixels);
  std::map<char, PresetRate> rates;
  for (char p : kMeasuredPresets) {
    if (const auto m = state.meas.find(p); m != state.meas.end()) {
      rates[p] = {1000.0 / m->second.ft, true};
    } else {
      // The floor keeps the GPU time positive when the cost difference is larger than the measured
      // time.
      const double gpu = std::max(v.gpu + cost[p] - cost_last, kMinGpuMs);
      rates[p] = {1000.0 / (overhead * l10(cpu, gpu)), false};
    }
  }
  // No model estimate may beat a measured preset that costs no more.
  for (char p : kMeasuredPresets) {
    // Measured rates are left as they are; only estimates are lowered. If K was measured at 100
    // fps and a dearer M is estimated at 108, M is shown at 100.
    if (rates[p].measured) continue;
    for (char y : kMeasuredPresets)
      if (rates[y].measured && cost[y] <= cost[p] + kCostTolerance)
        rates[p].fps = std::min(rates[p].fps, rates[y].fps);
  }
  return rates;
}

// E and F count only once measured, while J and K always count, which leaves recommend() something
// to choose from on any card.
bool preset_usable(char p, const std::map<char, PresetRate>& rates, bool ultra, unsigned generation) {
  switch (p) {
    case 'J':
    case 'K':
      return true;
    case 'E':
    case 'F':
      return rates.at(p).measured;
    default:
      return rates.at(p).measured || ultra || generation >= kNewPresetsGeneration;
  }
}

// Picks by preference among the presets close to the fastest, not the fastest itself. With a best
// of 120 the target is 114, so an M at 115 is chosen over a K at 120.
std::optional<char> recommend(const std::map<char, PresetRate>& rates, bool ultra, unsigned generation) {
  double best = 0.0;
  bool any = false;
  for (char p : kMeasuredPresets)
    if (preset_usable(p, rates, ultra, generation) && (!any || rates.at(p).fps > best)) {
      best = rates.at(p).fps;
      any = true;
    }
  const double target = kTargetShare * best;
  for (char p : ultra ? kUltraPreference : kPreference)
    if (preset_usable(p, rates, ultra, generation) && rates.at(p).fps >= target) return p;
  return std::nullopt;
}

// Needs state.last to be set and present in state.meas; the lookup throws otherwise.
void add_measured_status(const DlssState& state, base::Json& out) {
  const PresetMeasurement& v = state.meas.at(*state.last);
  const double pixels =
      state.display_width && state.display_height && *state.display_width > 0.0 && *state.display_height > 0.0
          ? *state.display_width * *state.display_height
          : kDefaultPixels;
  const CpuPicture cpu = cpu_picture(v);
  // One factor takes in whatever the model leaves out, so that it gives back the measured frame
  // time for the measured preset.
  const double overhead = v.ft / l10(cpu.cpu, v.gpu);
  const unsigned generation = rtx_generation(state.gpu_name);
  const bool ultra = ultra_mode(state);
  const std::map<char, PresetRate> rates = preset_rates(state, v, cpu.cpu, overhead, pixels);
  // Under a cap a cheaper preset would not show as more frames, so no letter is given, though the
  // predictions are still listed.
  const std::optional<char> rec = cpu.capped ? std::nullopt : recommend(rates, ultra, generation);
  const bool rec_measured = rec && state.meas.count(*rec);

  out["rec"] = letter_json(rec);
  base::Json preds = base::Json::array();
  for (char p : kMeasuredPresets) {
    if (!preset_usable(p, rates, ultra, generation)) continue;
    base::Json row = base::Json::object();
    row["p"] = std::string(1, p);
    row["fps"] = rounded_whole(rates.at(p).fps);
    row["measured"] = rates.at(p).measured;
    preds.push_back(std::move(row));
  }
  out["preds"] = std::move(preds);
  out["rec_measured"] = rec_measured;
  out["confidence"] = rec_measured ? "alta" : !rec ? "sin datos" : "estimada";
  out["cur"] = std::string(1, *state.last);
  out["cur_assumed"] = v.assumed;
  out["limit"] = cpu.capped ? "tope" : v.gshare >= kGpuLimitedShare ? "gpu" : "cpu";
  out["gshare"] = rounded_whole(100.0 * v.gshare);
  // The rate the model gives when the GPU takes no time and only the CPU is left.
  out["ceiling"] = rounded_whole(1000.0 / (cpu.cpu * overhead));
  out["capped"] = cpu.capped;
  out["cpu_ms"] = rounded_to(v.cpu, 1000.0);
  out["gpu_ms"] = rounded_to(v.gpu, 1000.0);
  out["fps"] = rounded_whole(1000.0 / v.ft);
  // NaN turns into null in rounded_whole, so a missing percentile is not shown as a rate.
  const double low1 = v.p99 > 0.0 ? 1000.0 / v.p99 : NAN;
  out["low1"] = rounded_whole(low1);
  out["spm"] = rounded_to(v.spm, 10.0);
  base::Json sp = base::Json::array();
  for (double share : v.sp) sp.push_back(rounded_whole(100.0 * share));
  out["sp"] = std::move(sp);
}

}  // namespace

// The fields for rec and preds are written empty first, so readers find them even when there is no
// measurement to fill them.
base::Json dlss_status_json(const DlssState& state) {
  base::Json out = base::Json::object();
  out["state"] = state_word(state);
  out["manual"] = letter_json(state.manual);
  out["rtx"] = base::ascii_lower(state.gpu_name).find("rtx") != std::string::npos;
  if (state.upscaler)
    out["dlss"] = base::ascii_lower(*state.upscaler) == "dlss";
  else
    out["dlss"] = nullptr;
  out["rec"] = nullptr;
  out["preds"] = base::Json::array();
  out["rec_s"] = rounded_whole(state.running.frame_time_sum / 1000.0);
  out["verify"] = state.armed && state.verify;
  if (state.last && state.meas.count(*state.last)) add_measured_status(state, out);
  return out;
}

// The lock guard is a temporary that lives to the end of the full expression, so the whole status
// is built under it.
base::Json dlss_status() { return dlss_status_json(*dlss_state().lock()); }

// A rate that is absent or not finite is shown as 0. A measured K at 118 gives "K ≈ 118 (medido)".
std::optional<std::string> format_prediction_row(const base::Json& row) {
  const auto letter = base::json_text(base::json_member(row, "p"));
  if (letter && *letter == "F") return std::nullopt;
  const auto fps = base::json_double(base::json_member(row, "fps"));
  const double whole = fps && std::isfinite(*fps) ? std::trunc(*fps) : 0.0;
  std::string text(letter.value_or(""));
  text += " ≈ ";
  text += std::to_string(static_cast<std::int64_t>(whole));
  if (base::json_bool(base::json_member(row, "measured")).value_or(false)) text += " (medido)";
  return text;
}

// The separator goes in only before a line that follows another, so skipped rows leave no gap: "M
// ≈ 115 · K ≈ 120 (medido)".
std::string dlss_preds_text(const base::Json& status) {
  const base::Json* preds = base::json_array(base::json_member(status, "preds"));
  if (!preds) return {};
  std::string text;
  for (const base::Json& row : *preds) {
    const auto line = format_prediction_row(row);
    if (!line) continue;
    if (!text.empty()) text += " · ";
    text += *line;
  }
  return text;
}

// A manual choice silences the recommendation. The letter is lowered to form the id, K giving
// "nv_dlss_sr_k", which manual_preset_letter() reads back.
std::optional<std::string> dlss_recommended_fix_id() {
  const base::Json status = dlss_status();
  if (!status["manual"].is_null()) return std::nullopt;
  const auto rec = base::json_text(base::json_member(status, "rec"));
  if (!rec || rec->empty()) return std::nullopt;
  char letter = (*rec)[0];
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  return "nv_dlss_sr_" + std::string(1, letter);
}

// A stored mode is returned without a new calculation, until arming or a newly stored capture
// clears it.
std::optional<std::string> dlss_mode_advice(const DlssState& state) {
  if (state.umode) {
    for (const DlssMode& mode : kDlssModeTable)
      if (mode.name == *state.umode) return std::string(mode.name);
    return std::nullopt;
  }
  if (state.meas.empty()) return std::nullopt;
  if (!state.display_height || !(*state.display_height > 0.0) || !state.last ||
      !state.meas.count(*state.last))
    return std::nullopt;
  const double h = *state.display_height;
  // Modes that would render too few lines are dropped: at 1440 lines Maximum Performance renders
  // 720 and stays, Ultra Performance renders about 480 and goes. On small screens where none
  // passes, the highest quality remains.
  std::vector<DlssMode> candidates;
  for (const DlssMode& mode : kDlssModeTable)
    if (mode.render_scale * h >= kMinRenderedHeight) candidates.push_back(mode);
  if (candidates.empty()) candidates.push_back(kDlssModeTable[0]);

  const base::Json status = dlss_status_json(state);
  const auto limit = base::json_text(base::json_member(status, "limit"));
  if (!limit || *limit == "tope") return std::nullopt;
  // Rendering fewer pixels does not relieve the CPU, so the candidate with the highest quality is
  // enough.
  if (*limit == "cpu") return std::string(candidates.front().name);

  // The stored scale is a percentage; an unset or tiny one is replaced by one half, which also
  // keeps the division below away from zero.
  const double scale =
      state.render_scale && *state.render_scale / 100.0 > 0.05 ? *state.render_scale / 100.0 : 0.5;
  const double w = state.display_width.value_or(16.0 * h / 9.0);
  const double cost_cur = preset_gpu_cost(*state.last, state.gpu_name, state.gpu_score, h * w);
  const PresetMeasurement& v = state.meas.at(*state.last);
  const double cpu = std::min(v.cpu, kCpuShareOfFrame * v.ft);
  // Only part of the GPU time follows the pixel count; the rest and the preset cost stay fixed.
  // With gpu 10 and a cost of 1, 6 ms vary, so going from scale 0.667 to 0.5 gives about 3.4 + 3 +
  // 1 = 7.4 ms.
  const double gpu_variable = std::max(kVariableGpuShare * v.gpu - cost_cur, kMinGpuMs);
  const double overhead = v.ft / l10(cpu, v.gpu);
  std::vector<double> rates;
  for (const DlssMode& mode : candidates) {
    const double ratio = mode.render_scale / scale;
    const double gpu = ratio * ratio * gpu_variable + kFixedGpuShare * v.gpu + cost_cur;
    rates.push_back(1000.0 / (overhead * l10(cpu, gpu)));
  }
  // Candidates run from highest quality down, so the first within 95% of the best wins: for 100,
  // 108 and 112 fps the target is 106.4 and the second is taken.
  const double best = *std::max_element(rates.begin(), rates.end());
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (rates[i] >= kTargetShare * best) return std::string(candidates[i].name);
  return std::nullopt;
}

std::optional<std::string> dlss_advised_mode() { return dlss_mode_advice(*dlss_state().lock()); }

void dlss_store_advised_mode() {
  auto state = dlss_state().lock();
  if (state->meas.empty()) return;
  state->umode = dlss_mode_advice(*state);
  save_dlss_state(*state);
}

// One lock covers the status and the fields read directly, so they all describe the same moment.
base::Json dlss_measurement_json(const UnmeasuredGame& game) {
  const auto state = dlss_state().lock();
  const base::Json status = dlss_status_json(*state);
  base::Json out = base::Json::object();
  out["state"] = status["state"];
  out["armed"] = state->armed;
  out["rec_s"] = status["rec_s"];
  out["started"] = state->started;
  const std::optional<std::string> blocked = dlss_measurement_blocked(*state, game);
  out["blocked"] = blocked ? base::Json(*blocked) : base::Json(nullptr);
  return out;
}

base::Json dlss_capture_preset_scan(std::span<const double> frame_times,
                                    std::span<const std::optional<double>> gpu_busy,
                                    std::span<const std::optional<double>> cpu_busy, std::string_view letter,
                                    double capture_start) {
  base::Json out;
  {
    auto state = dlss_state().lock();
    // Presets are single ASCII letters; a capture naming anything else is measured but not attributed.
    const bool single = letter.size() == 1;
    CaptureMeasureResult result;
    if (single) {
      result = dlss_measure_capture_locked(*state, frame_times, gpu_busy, cpu_busy, letter[0], capture_start);
    } else {
      // The frames go into a separate state, leaving the shared measurements as they are; only the
      // measured flag of the result is used.
      DlssState probe;
      result = dlss_measure_capture_locked(probe, frame_times, gpu_busy, cpu_busy, ' ', capture_start);
      result.preset.reset();
    }
    // Taken after the measurement, so a result just stored already shows in the status.
    out = dlss_status_json(*state);
    out["measured"] = result.measured;
    out["preset"] = letter_json(result.preset);
  }
  out["ok"] = true;
  out["preds_txt"] = dlss_preds_text(out);
  return out;
}

}  // namespace vq::gamesettings
