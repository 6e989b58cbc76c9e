/*
 * Builds the table by working through presets, then resolutions, then upscaler modes, with each
 * cell priced by the frame-time model. The order of those lists carries meaning: the lowest preset
 * comes first, resolutions run from fewest pixels to most, and modes from sharpest to fastest, and
 * the recommendation and advice lines rely on it. Finished cells are stored as JSON, and the later
 * steps read their figures back from there instead of computing them again. The advice lines are
 * put together afterwards, from the lowest preset and the memory rating.
 */
#include "ratings/fps_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/rounding.h"
#include "base/saturate.h"
#include "ratings/model_scores.h"

namespace vq::ratings {
namespace {

using base::Json;

struct Preset {
  std::string_view name;
  PresetCost cost;
};

// The costs multiply frame times, so Ultra adds 62 % to the card's and 9 % to the processor's. The
// cheapest preset has to stay first: fps_table takes its headline figures from entry 0, and its
// tips speak of minimum graphics.
constexpr std::array kPresets{
    Preset{"Mínimo", {1.0, 1.0}},  Preset{"Básico", {1.02, 1.14}}, Preset{"Equilibrado", {1.05, 1.32}},
    Preset{"Ultra", {1.09, 1.62}}, Preset{"Extremo", {1.13, 2.0}},
};

struct UpscalerMode {
  std::string_view name;
  double scale;
};

constexpr std::size_t kNativeMode = 0;
// Sharpest first. best_cell and monitor_tip take the first cell that reaches the goal, so another
// order would recommend a blurrier mode than needed.
constexpr std::array kModes{
    UpscalerMode{"Nativo", 100},
    UpscalerMode{"Calidad", 66.7},
    UpscalerMode{"Equilibrado", 58},
    UpscalerMode{"Rendimiento", 50},
};
// Compared with == against the stored scale, so it has to be the same literal as in the Calidad
// entry above.
constexpr double kQualityScale = 66.7;

struct Resolution {
  std::string label;
  std::int64_t w;
  std::int64_t h;
};

const std::array<Resolution, 4>& standard_resolutions() {
  static const std::array<Resolution, 4> list{{
      {"1080p", 1920, 1080},
      {"1440p", 2560, 1440},
      {"1440p ultrawide", 3440, 1440},
      {"4K", 3840, 2160},
  }};
  return list;
}

constexpr std::int64_t kDefaultGoal = 144;
constexpr std::int64_t kMaxGoal = 240;
constexpr double kOkShare = 0.97;   // of the goal: the cell reaches it
constexpr double kNearShare = 0.8;  // of the goal: the cell comes close
// Passes of the recommendation: first a sharp picture, then an acceptable one, then anything.
constexpr std::array kBestMinimumScales{66.0, 58.0, 0.0};
// At this render scale or above, filling the refresh rate is a plain good sign.
constexpr double kSharpScale = 58;

constexpr std::string_view kNote =
    "FPS promedio estimados en Verdansk/Resurgence para cada calidad gráfica de VQ (Mínimo = ajustes "
    "competitivos). En zonas muy concurridas bajan ≈ 15 %. El modelo está anclado en mediciones reales de "
    "una "
    "RTX 5070 Ti con un Core Ultra 7 265K; otras tarjetas y procesadores se escalan por su rendimiento "
    "relativo. "
    "Cada captura de al menos 60 s que grabes en partida (sin tope de FPS) ajusta la tabla a lo que mide tu "
    "PC.";

// A missing or zero refresh rate gives 144, and a 360 Hz monitor is held to 240.
std::int64_t fps_goal(const std::optional<double>& refresh_hz) {
  if (!refresh_hz || *refresh_hz == 0) return kDefaultGoal;
  return std::min(base::saturate_to_i64(*refresh_hz), kMaxGoal);
}

double pixel_count(const Resolution& r) { return static_cast<double>(r.w) * static_cast<double>(r.h); }

std::vector<Resolution> resolution_list(const FpsTableRequest& request) {
  const auto& standard = standard_resolutions();
  std::vector<Resolution> list(standard.begin(), standard.end());
  // Width 0 means no monitor, so the four standard sizes stand alone. A monitor of 2560 by 1440
  // adds no row either; is_monitor marks the standard one as the user's.
  if (request.width != 0) {
    const bool is_standard =
        request.height && std::any_of(standard.begin(), standard.end(), [&](const Resolution& r) {
          return r.w == request.width && r.h == *request.height;
        });
    if (!is_standard) list.push_back({"tu monitor", request.width, request.height.value_or(0)});
  }
  // Stable, so the monitor stands after a standard resolution of as many pixels.
  std::stable_sort(list.begin(), list.end(),
                   [](const Resolution& a, const Resolution& b) { return pixel_count(a) < pixel_count(b); });
  return list;
}

// Needs both dimensions. With width 0 nothing matches, because no listed row has that width.
bool is_monitor(const Resolution& r, const FpsTableRequest& request) {
  return r.w == request.width && request.height && *request.height == r.h;
}

std::string mode_name(std::size_t mode, const std::string& upscaler) {
  if (mode == kNativeMode) return std::string{kModes[mode].name};
  return fmt::format("{} {}", upscaler, kModes[mode].name);
}

Json make_cell(const FpsTableRequest& request, const Resolution& r, std::size_t mode, double cpu_ms,
               PresetCost cost, const std::string& upscaler, std::int64_t goal) {
  const double megapixels = pixel_count(r) / 1e6;
  const double gpu_ms = gpu_frame_ms(request.gpu_score, megapixels, kModes[mode].scale, mode != kNativeMode,
                                     request.calibration, cost);
  const std::int64_t fps = combined_fps(gpu_ms, cpu_ms);
  const double fps_value = static_cast<double>(fps);
  const double goal_value = static_cast<double>(goal);
  Json cell = Json::object();
  cell["mode"] = mode_name(mode, upscaler);
  cell["scale"] = kModes[mode].scale;
  cell["fps"] = fps;
  cell["lim"] = frame_limiter(cpu_ms, gpu_ms);
  // With a goal of 144 the bounds are 139.68 and 115.2: 140 FPS and up is ok, 116 to 139 is near,
  // and less is neither. The two flags never hold together.
  cell["ok"] = fps_value >= kOkShare * goal_value;
  cell["near"] = fps_value < kOkShare * goal_value && fps_value >= kNearShare * goal_value;
  return cell;
}

Json make_row(const FpsTableRequest& request, const Resolution& r, double cpu_ms, PresetCost cost,
              const std::string& upscaler, std::int64_t goal) {
  Json cells = Json::array();
  for (std::size_t mode = 0; mode < kModes.size(); ++mode) {
    cells.push_back(make_cell(request, r, mode, cpu_ms, cost, upscaler, goal));
  }
  Json row = Json::object();
  row["label"] = r.label;
  row["res"] = fmt::format("{}×{}", r.w, r.h);
  row["w"] = r.w;
  row["h"] = r.h;
  row["mine"] = is_monitor(r, request);
  row["cells"] = std::move(cells);
  return row;
}

// The largest resolution, and in it the sharpest mode, that reaches the goal.
Json best_cell(const Json& rows) {
  // Each pass goes from the largest resolution down before the scale limit is relaxed, so
  // sharpness outranks size. With 66 only Nativo and Calidad count: a 1440p Calidad cell that
  // reaches the goal beats a 4K Equilibrado one, which is not considered until the second pass.
  for (const double minimum_scale : kBestMinimumScales) {
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      for (const Json& cell : (*row)["cells"]) {
        if (!cell["ok"].get<bool>() || cell["scale"].get<double>() < minimum_scale) continue;
        Json best = Json::object();
        best["label"] = (*row)["label"];
        best["res"] = (*row)["res"];
        best["mode"] = cell["mode"];
        best["fps"] = cell["fps"];
        return best;
      }
    }
  }
  // No cell reaches the goal in any mode; the null makes fps_table leave out the recommendation
  // line.
  return nullptr;
}

Json make_preset(const FpsTableRequest& request, const Preset& preset,
                 const std::vector<Resolution>& resolutions, const std::string& upscaler, std::int64_t goal) {
  // The processor's time depends on neither resolution nor mode, so one value serves all cells of
  // the preset.
  const double cpu_ms = cpu_frame_ms(request.cpu_score, request.calibration, preset.cost);
  Json rows = Json::array();
  for (const Resolution& r : resolutions)
    rows.push_back(make_row(request, r, cpu_ms, preset.cost, upscaler, goal));
  Json quality = Json::object();
  quality["name"] = preset.name;
  quality["rows"] = std::move(rows);
  // Reads the rows from the object because the local array has been moved from.
  quality["best"] = best_cell(quality["rows"]);
  // The processor's rate alone, without the blend with the card. At score 97 and neutral
  // calibration the Extremo preset gives 309 / 1.13, so 273.
  quality["cpu_fps"] = base::saturate_to_i64(
      base::round_half_even(cpu_rate(request.cpu_score, request.calibration) / preset.cost.cpu));
  return quality;
}

// The pointer leads into the given rows, so it is good only while they stay in place; null when no
// row is the monitor's.
const Json* monitor_row(const Json& rows) {
  const auto found =
      std::find_if(rows.begin(), rows.end(), [](const Json& row) { return row["mine"].get<bool>(); });
  return found == rows.end() ? nullptr : &*found;
}

Json tip(std::string_view level, std::string text) { return Json::array({level, std::move(text)}); }

Json monitor_tip(const Json& row, std::int64_t goal) {
  const Json& cells = row["cells"];
  const auto ok = std::find_if(cells.begin(), cells.end(), [](const Json& c) { return c["ok"].get<bool>(); });
  if (ok != cells.end()) {
    // The cell found is the sharpest mode that fills the refresh rate. Of the four modes only
    // Rendimiento, at 50, lies below the limit and gets the neutral level.
    const std::string_view level = (*ok)["scale"].get<double>() >= kSharpScale ? "green" : "info";
    return tip(level, fmt::format("En tu monitor ({}) llenas tus {} Hz con {} (≈ {} FPS).",
                                  row["res"].get<std::string>(), goal, (*ok)["mode"].get<std::string>(),
                                  (*ok)["fps"].get<std::int64_t>()));
  }
  // max_element keeps the first of equal values, so when modes tie at the same FPS the sharpest is
  // named.
  const auto fastest = std::max_element(cells.begin(), cells.end(), [](const Json& a, const Json& b) {
    return a["fps"].get<std::int64_t>() < b["fps"].get<std::int64_t>();
  });
  const std::string_view limit = (*fastest)["lim"] == "cpu" ? "el procesador" : "la tarjeta gráfica";
  return tip("info",
             fmt::format("En tu monitor ({}) el máximo estimado es ≈ {} FPS con {}: {} pone el tope. Con "
                         "G-SYNC/FreeSync se juega fluido aunque no llegues a los {} Hz.",
                         row["res"].get<std::string>(), (*fastest)["fps"].get<std::int64_t>(),
                         (*fastest)["mode"].get<std::string>(), limit, goal));
}

// The monitor's Calidad frame rate at each preset after the lowest.
void write_monitor_quality(Json& qualities) {
  for (std::size_t i = 1; i < qualities.size(); ++i) {
    const Json* row = monitor_row(qualities[i]["rows"]);
    if (!row) continue;
    const Json& cells = (*row)["cells"];
    const auto quality = std::find_if(
        cells.begin(), cells.end(), [](const Json& c) { return c["scale"].get<double>() == kQualityScale; });
    qualities[i]["mine_quality"] = (quality != cells.end() ? *quality : cells[1])["fps"];
  }
}

std::optional<Json> memory_tip(const std::optional<Json>& memory) {
  if (!memory || !memory->is_object()) return std::nullopt;
  const auto level = memory->find("level");
  // Goes by the overall level, not by the items: 16 GB of DDR5 at 6000 in two modules scores 8.5,
  // which is green, so its yellow capacity item gives no tip.
  if (level == memory->end() || (*level != "red" && *level != "yellow")) return std::nullopt;
  const auto items = memory->find("items");
  std::string lines;
  if (items != memory->end()) {
    for (const std::string& line : memory_issue_lines(*items)) {
      if (!lines.empty()) lines += ' ';
      lines += line;
    }
  }
  return tip(level->get<std::string>(),
             "La memoria también te resta FPS (las cifras suponen memoria bien configurada): " + lines);
}

}  // namespace

Json fps_table(const FpsTableRequest& request) {
  const std::string upscaler = card_upscaler(request.gpu_name);
  const std::int64_t goal = fps_goal(request.refresh_hz);
  const std::vector<Resolution> resolutions = resolution_list(request);

  Json qualities = Json::array();
  for (const Preset& preset : kPresets)
    qualities.push_back(make_preset(request, preset, resolutions, upscaler, goal));
  // This reference and those taken from it stay good because no preset is appended after this
  // point.
  const Json& lowest = qualities[0];

  Json tips = Json::array();
  const Json& best = lowest["best"];
  if (!best.is_null()) {
    tips.push_back(
        tip("green", fmt::format("Resolución recomendada para tu equipo: {} ({}) con {} → ≈ {} FPS con "
                                 "gráficos mínimos.",
                                 best["res"].get<std::string>(), best["label"].get<std::string>(),
                                 best["mode"].get<std::string>(), best["fps"].get<std::int64_t>())));
  }
  if (const Json* row = monitor_row(lowest["rows"])) {
    tips.push_back(monitor_tip(*row, goal));
    // Has to run before qualities is copied into the table below, or mine_quality would be missing
    // there.
    write_monitor_quality(qualities);
  }
  tips.push_back(
      tip("info", fmt::format("Tu procesador puede preparar ≈ {} FPS en VQ con gráficos mínimos: es el "
                              "techo aunque bajes la resolución.",
                              qualities[0]["cpu_fps"].get<std::int64_t>())));
  if (std::optional<Json> memory = memory_tip(request.memory)) tips.push_back(std::move(*memory));

  Json table = Json::object();
  table["goal"] = goal;
  // The top-level cpu_fps, rows and best repeat the lowest preset, which also stays in qualities.
  table["cpu_fps"] = qualities[0]["cpu_fps"];
  table["upscaler"] = upscaler;
  table["rows"] = qualities[0]["rows"];
  table["qualities"] = qualities;
  table["best"] = qualities[0]["best"];
  table["tips"] = std::move(tips);
  table["note"] = kNote;
  return table;
}

}  // namespace vq::ratings
