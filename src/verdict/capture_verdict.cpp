/*
 * Builds the verdict of one capture: its level, title, summary text and findings. The capture is
 * wrapped in VerdictInputs, derive_basis computes the shared frame figures, and the rules then
 * collect findings and good remarks in one VerdictLists. What limiter_rules returns feeds the
 * latency, background and hardware rules and the summary, so it has to run before them. A capture
 * with too few frames leaves early through short_verdict, which runs just the temperature, memory
 * and network rules.
 */
#include "verdict/capture_verdict.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "base/json_lookup.h"
#include "verdict/background_load_finding.h"
#include "verdict/cap_findings.h"
#include "verdict/capture_series.h"
#include "verdict/finding.h"
#include "verdict/latency_findings.h"
#include "verdict/pacing_findings.h"
#include "verdict/stutter_findings.h"
#include "verdict/thermal_memory_network_findings.h"
#include "verdict/verdict_inputs.h"
#include "verdict/verdict_text.h"

namespace vq::verdict {
namespace {

using base::Json;

constexpr double kSpikeMedianFactor = 4.0;
constexpr double kSpikeFloorMs = 50.0;
constexpr double kLoadingPauseMs = 700.0;  // a frame this long is a loading screen, not a stutter
// One second, as a floor for the recording's length: it keeps the spike rate from dividing by
// zero, and caps what one spike can count for at 60 per minute.
constexpr double kMinMinutes = 1.0 / 60;

constexpr double kVerySmoothRatio = 0.7;
constexpr double kVerySmoothSpikesPerMin = 1.0;
constexpr double kSmoothRatio = 0.5;
constexpr double kSmoothSpikesPerMin = 6.0;
constexpr std::size_t kSummaryTitles = 2;

constexpr std::string_view kNoFramesTitle = "Captura sin cuadros";
constexpr std::string_view kNoFramesText =
    "No hay datos de FPS (VQ no estaba abierto o PresentMon no capturó). El análisis se limita a "
    "temperaturas, "
    "memoria y red.";

// Returns a static object so that `root` can be a plain reference. With a temporary in that
// conditional expression, the whole capture would be copied instead.
const Json& empty_object() {
  static const Json empty = Json::object();
  return empty;
}

std::optional<double> nonzero_member(const Json& object, std::string_view key) {
  return stat_nonzero(object, key);
}

// The Spanish names are lookup keys into the capture's game settings, not display text, so they
// must stay as the settings spell them.
SettingRows setting_rows(const Json& game_settings) {
  SettingRows rows;
  rows.reflex = find_game_setting(game_settings, "NVIDIA Reflex");
  rows.anti_lag = find_game_setting(game_settings, "AMD Anti-Lag 2");
  rows.frame_generation = find_game_setting(game_settings, "Generación de cuadros");
  rows.vsync = find_game_setting(game_settings, "V-Sync");
  rows.texture_streaming = find_game_setting(game_settings, "Streaming de texturas bajo demanda");
  rows.shader_preload = find_game_setting(game_settings, "Precarga de sombreadores");
  rows.fps_limit = find_game_setting(game_settings, "Límite de FPS en partida");
  return rows;
}

VerdictBasis derive_basis(const VerdictInputs& inputs) {
  const std::vector<double>& ft = inputs.series.ft;
  const Json& stats = inputs.stats;
  VerdictBasis basis;
  basis.frame_count = ft.size();
  const std::optional<double> recorded_median = nonzero_member(stats, "ft_median");
  // The recorded median takes precedence; the frame times are used only when there is none, and 0
  // stands in when they give no median either.
  basis.ft_median = recorded_median ? *recorded_median : median_of(ft).value_or(0.0);
  basis.duration_s =
      nonzero_member(stats, "duration").value_or(std::accumulate(ft.begin(), ft.end(), 0.0) / 1000);
  basis.stutter_time_pct = stat_number(stats, "stutter_time_pct").value_or(0.0);
  basis.minutes = std::max(basis.duration_s / 60, kMinMinutes);
  basis.end_times.reserve(ft.size());
  double elapsed_ms = 0;
  // Running total in seconds, one entry per frame: frames of 10, 20 and 30 ms end at 0.01, 0.03
  // and 0.06. The index is the same as in `ft`.
  for (const double frame_ms : ft) {
    elapsed_ms += frame_ms;
    basis.end_times.push_back(elapsed_ms / 1000);
  }
  // The floor matters at high frame rates: a median of 10 ms gives 40, raised to 50 ms, while a
  // median of 16 ms gives 64 ms.
  basis.spike_threshold_ms = std::max(kSpikeMedianFactor * basis.ft_median, kSpikeFloorMs);
  for (std::size_t i = 0; i < ft.size(); ++i) {
    // Pauses are tested first, so a frame of 700 ms or more is never a spike and does not raise
    // the spike rate. `spikes` holds frame indices, not durations.
    if (ft[i] >= kLoadingPauseMs)
      ++basis.loading_pauses;
    else if (ft[i] >= basis.spike_threshold_ms)
      basis.spikes.push_back(i);
  }
  basis.spikes_per_min = static_cast<double>(basis.spikes.size()) / basis.minutes;
  const auto fps_avg = nonzero_member(stats, "fps_avg");
  const auto fps_low1 = nonzero_member(stats, "fps_low1");
  // Both figures are needed for the ratio; without them low_ratio keeps its default, and readers
  // check fps_valid first.
  basis.fps_valid = fps_avg && fps_low1;
  if (basis.fps_valid) basis.low_ratio = *fps_low1 / *fps_avg;
  return basis;
}

// Both measures must pass for a label. A ratio of 0.75 with 0.5 spikes per minute is "Muy fluido",
// the same ratio with 3 is "Fluido con algunos tirones", and 0.45 is "Con tirones" even with no
// spikes. Without valid FPS figures the ratio is 0, which also ends in "Con tirones".
std::string overall_label(const VerdictBasis& basis) {
  const double ratio = basis.fps_valid ? basis.low_ratio : 0;
  if (ratio >= kVerySmoothRatio && basis.spikes_per_min < kVerySmoothSpikesPerMin) return "Muy fluido";
  if (basis.spikes_per_min < kSmoothSpikesPerMin && ratio >= kSmoothRatio)
    return "Fluido con algunos tirones";
  return "Con tirones";
}

std::string lowered_titles(const std::vector<std::string>& titles) {
  std::vector<std::string> lowered;
  for (const std::string& title : titles) lowered.push_back(lowercase_first(title));
  return fmt::format("{}", fmt::join(lowered, "; "));
}

// Expects `sorted` to be in its final order, because the problems named are the first ones found
// in it. Hardware titles are taken from the front of their array whatever their level.
std::string summary_sentence(const std::string& label, const VerdictInputs& inputs, const VerdictBasis& basis,
                             const LimiterOutcome& limiter, const Json& sorted, const Json& hardware) {
  const Json& stats = inputs.stats;
  std::string text =
      fmt::format("{}: {} FPS de promedio con 1% low de {}", label,
                  opt_int_text(stat_number(stats, "fps_avg")), opt_int_text(stat_number(stats, "fps_low1")));
  if (basis.fps_valid && basis.low_ratio != 0)
    text += fmt::format(" ({} % del promedio)", fixed(basis.low_ratio * 100, 0));
  if (const auto low01 = nonzero_member(stats, "fps_low01"))
    text += fmt::format(" y 0.1% low de {}", fixed(*low01, 0));
  text += ". ";
  if (limiter.capped_by)
    text += fmt::format(
        "Los FPS están topados por {} en {} FPS; CPU y GPU tienen margen, así que no es un problema de "
        "hardware. ",
        limiter.capped_by->name, fixed(limiter.capped_by->value, 0));
  const std::vector<std::string> problems = problem_titles(sorted, kSummaryTitles);
  if (problems.empty())
    text += "No se detectaron problemas que requieran cambios.";
  else
    text += fmt::format("Lo principal a atender: {}.", lowered_titles(problems));
  if (hardware.is_array() && !hardware.empty()) {
    std::vector<std::string> titles;
    for (const Json& entry : hardware) {
      if (titles.size() == kSummaryTitles) break;
      titles.emplace_back(base::json_text(base::json_member(entry, "title")).value_or(""));
    }
    // Starts with its own space because the sentence before it, unlike the earlier ones, ends
    // without one.
    text += fmt::format(" Hardware: {}.", lowered_titles(titles));
  }
  return text;
}

Json good_array(const std::vector<std::string>& good) {
  Json array = Json::array();
  for (const std::string& remark : good) array.push_back(remark);
  return array;
}

Json short_verdict(VerdictLists& lists, const VerdictInputs& inputs) {
  temp_memory_rule(lists, inputs.sensor_stats, inputs.series.events, inputs.vram_total_gb);
  network_rule(lists, inputs.sensor_stats);
  Json reply = Json::object();
  // The level is read before the findings are moved into the reply; after the move the list can no
  // longer be relied on.
  reply["level"] = worst_level(lists.findings);
  reply["title"] = kNoFramesTitle;
  reply["text"] = kNoFramesText;
  sort_findings(lists.findings);
  reply["findings"] = std::move(lists.findings);
  // This reply has no hardware, background or micro keys, so its readers must accept their
  // absence.
  reply["good"] = good_array(lists.good);
  return reply;
}

}  // namespace

// One red finding settles the result, so the order of the findings does not matter. A finding
// without a level equals neither text and is passed over, and an empty list or a value that is not
// an array gives green.
std::string worst_level(const Json& findings) {
  bool yellow = false;
  if (findings.is_array()) {
    for (const Json& finding : findings) {
      const auto level = base::json_text(base::json_member(finding, "level"));
      if (level == "red") return "red";
      yellow = yellow || level == "yellow";
    }
  }
  return yellow ? "yellow" : "green";
}

// Keeps the order it is given and counts only red and yellow findings towards `limit`: green, red,
// yellow, red with a limit of 2 gives the titles of the second and third. A problem without a
// title still takes a place, as empty text.
std::vector<std::string> problem_titles(const Json& findings, std::size_t limit) {
  std::vector<std::string> titles;
  if (!findings.is_array()) return titles;
  for (const Json& finding : findings) {
    if (titles.size() >= limit) break;
    const auto level = base::json_text(base::json_member(finding, "level"));
    if (level != "red" && level != "yellow") continue;
    titles.emplace_back(base::json_text(base::json_member(finding, "title")).value_or(""));
  }
  return titles;
}

Json build_session_verdict(const Json& capture, const HardwareRule& hardware_rule) {
  const Json& root = capture.is_object() ? capture : empty_object();
  const Json& context = base::json_get_object(root, "context");
  const CaptureSeries series = CaptureSeries::from_capture(root);
  // The members are filled by position, so this list must follow the order of the fields in
  // VerdictInputs.
  const VerdictInputs inputs{root,
                             base::json_get_object(root, "stats"),
                             base::json_get_object(root, "sensor_stats"),
                             context,
                             series,
                             setting_rows(base::json_get_object(context, "game_settings")),
                             nonzero_member(context, "max_hz"),
                             nonzero_member(context, "vram_total_gb")};
  VerdictLists lists;
  if (series.ft.size() < kMinVerdictFrames) return short_verdict(lists, inputs);

  const VerdictBasis basis = derive_basis(inputs);
  const GameFlags flags = game_flags(inputs);
  stutter_rules(lists, inputs, basis);
  Json micro = micro_spike_rule(lists, series, base::json_get_object(root, "vq_active"));
  loading_pause_rule(lists, basis.loading_pauses);
  pacing_rule(lists, basis, nonzero_member(inputs.stats, "fps_avg"),
              nonzero_member(inputs.stats, "fps_low1"));
  const LimiterOutcome limiter = limiter_rules(lists, inputs, basis, flags);
  latency_rules(lists, inputs, basis, flags, limiter);
  temp_memory_rule(lists, inputs.sensor_stats, series.events, inputs.vram_total_gb);
  network_rule(lists, inputs.sensor_stats);
  // Runs after limiter_rules, whose cap and GPU results it takes, and before the hardware rule,
  // which is given its result.
  Json background = background_rule(lists, inputs, limiter.cap_explained, limiter.gpu_bound_pct);
  Json hardware = Json::array();
  if (hardware_rule) {
    hardware = hardware_rule({context, inputs.sensor_stats, limiter.gpu_bound_pct, limiter.cap_explained,
                              stat_number(inputs.stats, "fps_avg"), inputs.max_hz, limiter.gpu_fps,
                              inputs.vram_total_gb, background});
    // Whatever the rule returns, the reply's `hardware` is an array, empty when no rule was
    // passed.
    if (!hardware.is_array()) hardware = Json::array();
  }

  const std::string level = worst_level(lists.findings);
  Json sorted = lists.findings;
  sort_findings(sorted);
  const std::string label = overall_label(basis);
  // The text must be built before `sorted` and `hardware` are moved into the reply, since it reads
  // titles from both.
  std::string text = summary_sentence(label, inputs, basis, limiter, sorted, hardware);

  Json reply = Json::object();
  reply["level"] = level;
  reply["title"] = label;
  reply["text"] = std::move(text);
  reply["findings"] = std::move(sorted);
  reply["good"] = good_array(lists.good);
  reply["hardware"] = std::move(hardware);
  reply["background"] = std::move(background);
  reply["micro"] = std::move(micro);
  return reply;
}

}  // namespace vq::verdict
