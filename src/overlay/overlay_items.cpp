/*
 * Turns a live JSON snapshot into display rows, driven by a fixed table. overlay_model looks up
 * each configured id in the catalogue; the entry's path locates a node in the snapshot, and its
 * decimals and rule decide whether that node is read as a number to format and grade or as a text
 * that may bring its own level. A missing or unusable node leaves a gray placeholder row instead
 * of removing the row. select_rows later filters rows in their JSON form by id.
 */
#include "overlay/overlay_items.h"

#include <fmt/format.h>

#include <cmath>

#include "base/json_lookup.h"
#include "base/rounding.h"

namespace vq::overlay {
namespace {

using enum LevelRule;

// Goes down one member per step and returns a pointer into the snapshot, valid only while the
// snapshot lives unchanged. The path has four slots, so {"fps", "now"} ends at its third, empty
// one. Null means that a step was absent.
const base::Json* at_path(const base::Json& snapshot, const ItemPath& path) {
  const base::Json* node = &snapshot;
  for (const std::string_view step : path) {
    if (step.empty()) break;
    node = base::json_member(node, step);
    if (!node) return nullptr;
  }
  return node;
}

// The limits are inclusive: with 16.7 and 33.4 under lower_better, 16.7 is green, 20 is yellow and
// 33.5 is red. An item without a rule is blue.
std::string level_of(const OverlayItem& item, double value) {
  switch (item.rule) {
    case lower_better:
      return value <= item.green ? "green" : value <= item.yellow ? "yellow" : "red";
    case higher_better:
      return value >= item.green ? "green" : value >= item.yellow ? "yellow" : "red";
    default:
      return "blue";
  }
}

// A frame rate held at the monitor's refresh rate is the cap, not a shortfall.
constexpr double kAtCapShare = 0.97;

// Texts with a level beside them: {label|text, level} objects, or the match line [text, level].
std::optional<std::pair<std::string, std::string>> text_and_level(const base::Json* node) {
  if (!node) return std::nullopt;
  if (node->is_array()) {
    const auto text = base::json_text(base::json_element(*node, 0));
    const auto level = base::json_text(base::json_element(*node, 1));
    if (text) return std::pair{std::string(*text), std::string(level.value_or("gray"))};
    return std::nullopt;
  }
  // Tries the label, then the text, then the node itself as a plain string. An empty result counts
  // as no data, so the caller keeps its placeholder.
  auto text = base::json_text(base::json_member(node, "label"));
  if (!text) text = base::json_text(base::json_member(node, "text"));
  if (!text) text = base::json_text(node);
  if (!text || text->empty()) return std::nullopt;
  const auto level = base::json_text(base::json_member(node, "level"));
  return std::pair{std::string(*text), std::string(level.value_or("blue"))};
}

// The server's place: city and country code of its location.
std::optional<std::string> place_text(const base::Json* geo) {
  const auto city = base::json_text(base::json_member(geo, "city"));
  const auto country = base::json_text(base::json_member(geo, "cc"));
  if (city && country) return fmt::format("{}, {}", *city, *country);
  if (city) return std::string(*city);
  if (country) return std::string(*country);
  return std::nullopt;
}

OverlayRow row_for(const OverlayItem& item, const base::Json& snapshot, std::optional<double> max_hz) {
  // Starts as a complete no-data row, so each early return below hands back something that can be
  // shown.
  OverlayRow row{std::string(item.id), std::string(item.label), std::string(kNoData), std::string(item.unit),
                 "gray"};
  const base::Json* node = at_path(snapshot, item.path);
  // Must come before the text branch: this item also has negative decimals, but its node holds
  // city and cc, which text_and_level does not read.
  if (item.id == "srvloc") {
    if (const auto place = place_text(node)) row.value = *place, row.level = "blue";
    return row;
  }
  if (item.decimals < 0 || item.rule == from_snapshot) {
    if (const auto text = text_and_level(node)) std::tie(row.value, row.level) = *text;
    return row;
  }
  std::optional<double> value = base::json_double(node);
  // For bgapps an empty list gives 0 and green, two entries give yellow and three give red.
  if (node && node->is_array()) value = static_cast<double>(node->size());  // a list counts its entries
  if (!value || !std::isfinite(*value)) return row;
  if (item.id == "vram") *value /= 1024.0 * 1024.0 * 1024.0;  // bytes, shown in GB
  const double unit = std::pow(10.0, item.decimals);
  // Rounding happens before formatting, so halves go away from zero. The level is taken from the
  // unrounded value: a frametime of 16.74 prints as 16.7 but is yellow.
  row.value = fmt::format("{:.{}f}", base::round_half_away(*value * unit) / unit, item.decimals);
  row.level = level_of(item, *value);
  // Overrides the level from the fixed limits: with a 50 Hz monitor the threshold is 48.5, so 49
  // FPS is green although the table asks for 60.
  if (item.id == "fps" && max_hz && *value >= *max_hz * kAtCapShare) row.level = "green";
  return row;
}

// Under the diagnosis's one line, what gets in the way, each in its own level: a line that says the
// card is the limit would read green beside a full VRAM or an app eating the processor.
void add_diagnosis_items(std::vector<OverlayRow>& rows, const base::Json& snapshot) {
  const base::Json* items =
      base::json_array(base::json_member(base::json_member(&snapshot, "interf"), "items"));
  if (!items) return;
  for (const base::Json& entry : *items) {
    const auto text = base::json_text(base::json_member(&entry, "short"));
    if (!text || text->empty()) continue;
    const auto level = base::json_text(base::json_member(&entry, "level"));
    // Sharing the id "diag" makes select_rows keep or drop these lines together with the
    // diagnosis.
    rows.push_back(OverlayRow{"diag", "", std::string(*text), "", std::string(level.value_or("yellow"))});
  }
}

}  // namespace

const std::vector<OverlayItem>& item_catalogue() {
  // Built once, on first use, and never changed, so the pointers find_item returns stay valid. The
  // ids are more than labels: row_for and overlay_model test some of them by name, and saved
  // configurations are filtered against them. An entry that stops after its decimals has no rule,
  // so it is blue when it has data.
  static const std::vector<OverlayItem> catalogue{
      {"fps", "FPS", "", {"fps", "now"}, 0, higher_better, 60, 30},
      {"low1", "1% bajo", "FPS", {"fps", "low1"}, 0, higher_better, 50, 30},
      {"ft", "Frametime", "ms", {"fps", "ft_now"}, 1, lower_better, 16.7, 33.4},
      {"ftgraph", "Gráfica de frametime", "ms", {"fps", "ft_med"}, 1, lower_better, 16.7, 33.4},
      {"stut", "Tirones", "/min", {"fps", "stutters_min"}, 1, lower_better, 1, 5},
      {"lag", "Retraso de entrada", "ms", {"fps", "input_lag", "value"}, 0, lower_better, 30, 60},
      {"pcl", "Latencia del PC", "ms", {"fps", "pc_latency", "value"}, 0, lower_better, 25, 50},
      {"lim", "Límite", "", {"fps", "bottleneck"}, -1, from_snapshot},
      {"cpubusy", "CPU ocupada", "ms", {"fps", "cpu_busy_ms"}, 1},
      {"cpuwait", "Espera de CPU", "ms", {"fps", "cpu_wait_ms"}, 1},
      {"gpubusy", "GPU ocupada", "ms", {"fps", "gpu_busy_ms"}, 1},
      {"gpuqueue", "Cola de GPU", "ms", {"fps", "gpu_queue_ms"}, 1},
      {"cpu", "CPU", "%", {"cpu", "util"}, 0, lower_better, 85, 95},
      {"cputemp", "CPU temp.", "°C", {"cpu", "temp"}, 0, lower_better, 80, 90},
      {"gpu", "GPU", "%", {"gpu", "util"}, 0},
      {"vram", "VRAM", "GB", {"gpu", "vram_used"}, 1},
      {"gpu3d", "GPU 3D", "%", {"gpu", "eng", "3d"}, 0},
      {"gpuenc", "Codificador", "%", {"gpu", "eng", "encode"}, 0},
      {"gpudec", "Decodificador", "%", {"gpu", "eng", "decode"}, 0},
      {"gputemp", "GPU temp.", "°C", {"gpu", "temp"}, 0, lower_better, 80, 88},
      {"ping", "Ping", "ms", {"server", "server", "ping", "avg"}, 0, lower_better, 50, 100},
      {"jitter", "Jitter", "ms", {"server", "server", "ping", "jitter"}, 1, lower_better, 5, 15},
      {"loss", "Pérdida", "%", {"server", "server", "ping", "loss"}, 1, lower_better, 0.5, 2},
      {"dl", "Descargas", "MB/s", {"server", "dl", "mbs"}, 1, lower_better, 1, 5},
      {"srvloc", "Servidor", "", {"server", "server", "geo"}, -1},
      {"route", "Ruta", "", {"server", "route"}, -1, from_snapshot},
      {"diag", "Diagnóstico", "", {"interf", "summary"}, -1, from_snapshot},
      {"svc", "Servicios en pausa", "", {"play", "svc", "n"}, 0},
      {"bgapps", "Apps de fondo", "", {"pollers"}, 0, lower_better, 0, 2},
      {"match", "Partida", "", {"match_ov"}, -1, from_snapshot},
  };
  return catalogue;
}

const OverlayItem* find_item(std::string_view id) {
  for (const OverlayItem& item : item_catalogue()) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

std::vector<OverlayRow> overlay_model(const base::Json& snapshot, const base::Json& items,
                                      std::optional<double> max_hz) {
  std::vector<OverlayRow> rows;
  if (!items.is_array()) return rows;
  // Entries that are not texts or name no item are skipped. Repeats would give repeated rows;
  // known_items is what removes them from a configuration.
  for (const base::Json& entry : items) {
    const std::optional<std::string_view> id = base::json_text(&entry);
    if (!id) continue;
    const OverlayItem* item = find_item(*id);
    if (!item) continue;
    rows.push_back(row_for(*item, snapshot, max_hz));
    if (item->id == "diag") add_diagnosis_items(rows, snapshot);
  }
  return rows;
}

base::Json rows_json(const std::vector<OverlayRow>& rows) {
  base::Json list = base::Json::array();
  for (const OverlayRow& row : rows) {
    list.push_back(base::Json{{"id", row.id},
                              {"label", row.label},
                              {"value", row.value},
                              {"unit", row.unit},
                              {"level", row.level}});
  }
  return list;
}

base::Json select_rows(const base::Json& ov, std::string_view ids) {
  base::Json chosen = base::Json::array();
  if (!ov.is_array()) return chosen;
  std::vector<std::string_view> wanted;
  // Empty parts are ignored: "fps,,ping" gives "fps" from 0 to 3, nothing at 4, then "ping" from 5
  // to the end at 9, and start becomes 10, which ends the loop. An empty list runs once and adds
  // nothing, which selects every row below.
  for (std::size_t start = 0; start <= ids.size();) {
    const std::size_t comma = std::min(ids.find(',', start), ids.size());
    if (comma > start) wanted.push_back(ids.substr(start, comma - start));
    start = comma + 1;
  }
  for (const base::Json& row : ov) {
    const auto id = base::json_text(base::json_member(row, "id"));
    if (wanted.empty() || (id && std::find(wanted.begin(), wanted.end(), *id) != wanted.end()))
      chosen.push_back(row);
  }
  return chosen;
}

}  // namespace vq::overlay
