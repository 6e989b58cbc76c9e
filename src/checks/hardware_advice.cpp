/*
 * Turns the check rows of an analysis, the memory size and the measured ping rise into a sorted
 * list of advice. Most advice comes from constant tables that tie a check row's id to a text, an
 * impact and a cost; BIOS, memory and network have their own functions because their conditions
 * differ. Everything is appended to one JSON array in a fixed order, then sorted by impact and
 * cost with a stable sort, so the order of the calls and of the table entries decides ties. The
 * functions keep no state between calls.
 */
#include "checks/hardware_advice.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/json_lookup.h"
#include "base/rounding.h"
#include "common/shown_value.h"

namespace vq::checks {
namespace {

using base::Json;

// Below this much memory the games and a browser no longer fit; at or below the second the gain is large.
constexpr double kFullMemoryGb = 31.0;
// Inclusive: 9.0 GB gives impact 3, 9.1 GB gives impact 2.
constexpr double kScarceMemoryGb = 9.0;
// A reading under this gives no memory advice at all, so a zero never produces "Tienes 0 GB".
constexpr double kMinimumMemoryGb = 1.0;
// A rise under load from this many milliseconds is felt as lag.
constexpr double kBufferbloatMs = 30.0;

// The position is the rank, so a new cost level has to be inserted where it should sort.
constexpr std::array<std::string_view, 3> kCostOrder{"free", "low", "mid"};

// Gives 0 for "free", 1 for "low", 2 for "mid". A missing or unknown cost leaves the search at the
// end of the array and so ranks 3, after the known ones.
std::size_t cost_rank(const Json& item) {
  const auto cost = base::json_text(base::json_member(item, "cost"));
  const auto found = cost ? std::find(kCostOrder.begin(), kCostOrder.end(), *cost) : kCostOrder.end();
  return static_cast<std::size_t>(found - kCostOrder.begin());
}

// The first row of an id.
const Json* find_row(const Json& rows, std::string_view id) {
  if (!rows.is_array()) return nullptr;
  for (const Json& row : rows) {
    // A row without a text id yields an empty optional, which equals no id, so it is passed over.
    if (base::json_text(base::json_member(row, "id")) == id) return &row;
  }
  return nullptr;
}

// A row's value as the advice quotes it; "?" when the row has none.
std::string value_text(const Json* row) { return common::shown_value(base::json_member(row, "value"), "?"); }

// A whole number without decimals, an exact half going to the even neighbour.
std::string whole(double value) { return fmt::format("{:.0f}", base::round_half_even(value)); }

// An advice that follows from one failing row.
struct RowAdvice {
  // The id looked up among the check rows. It can differ from the advice's own `id`: the row
  // "ram_speed" produces the advice "xmp".
  std::string_view row_id;
  std::string_view id;
  std::string_view title;
  // This is a format string, so a literal brace in it must be doubled. A text without "{}" simply
  // ignores the value.
  std::string_view why;  // "{}" takes the row's value
  int impact;
  std::string_view cost;
  std::string_view kind;
};

constexpr RowAdvice kUcode{
    "ucode",
    "bios_ucode",
    "Actualiza la BIOS (microcódigo de Intel)",
    "Tu procesador usa el microcódigo {}. Las correcciones de Intel para la inestabilidad de "
    "los Core 13.ª/14.ª gen llegan con la BIOS más nueva: además de cierres y tirones, protege "
    "el procesador.",
    3,
    "free",
    "bios"};

constexpr std::string_view kOldBiosTitle = "Actualiza la BIOS";
constexpr std::string_view kOldBiosWhy =
    "Tu BIOS es vieja: las versiones nuevas corrigen estabilidad, memoria y compatibilidad.";

// The advice of failing rows after the BIOS, in the order they are made.
constexpr std::array<RowAdvice, 5> kBeforeMemory{{
    {"ram_speed", "xmp", "Enciende el perfil XMP/EXPO en la BIOS",
     "Tu RAM corre a {}: a su velocidad de fábrica el procesador recibe los datos más rápido y sube el 1% "
     "low.",
     3, "free", "bios"},
    {"smt", "smt", "Activa Hyper-Threading / SMT en la BIOS",
     "Tu procesador lo tiene apagado y VQ usa muchos hilos.", 3, "free", "bios"},
    {"rebar", "rebar", "Activa Resizable BAR en la BIOS",
     "Above 4G Decoding + Re-Size BAR: el procesador puede usar toda la memoria de la tarjeta de una vez.", 1,
     "free", "bios"},
    {"x3d_driver", "x3d", "Instala el driver de chipset de AMD",
     "Tu Ryzen X3D de dos CCD necesita el «3D V-Cache Performance Optimizer» para que VQ use los núcleos con "
     "caché "
     "extra.",
     3, "free", "driver"},
    {"ram_channels", "ram_dual", "Agrega un segundo módulo de RAM igual",
     "Con un solo módulo la memoria va en canal sencillo: el procesador recibe la mitad del ancho de banda y "
     "VQ pierde "
     "mucho 1% low. Es la mejora más barata que más se nota.",
     3, "low", "hardware"},
}};

// Kept apart from the first table so that the memory advice lands between them. With 16 GB and a
// failing "game_disk", both items have impact 2 and cost "mid", and "ram_32" stays ahead of "ssd"
// because it was appended first.
constexpr std::array<RowAdvice, 3> kAfterMemory{{
    {"game_disk", "ssd", "Pon el juego en un SSD NVMe",
     "El juego está en {}: carga texturas a media partida y un disco lento causa tirones al entrar a zonas "
     "nuevas.",
     2, "mid", "hardware"},
    {"pcie", "pcie", "Revisa la ranura de la tarjeta gráfica",
     "La tarjeta trabaja a {}, menos de lo que permite. Debe ir en la ranura PCIe de arriba (la más cercana "
     "al "
     "procesador) y bien asentada; un riser o una ranura inferior la limita.",
     2, "free", "hardware"},
    {"net_type", "cable", "Conéctate por cable",
     "Usas {}. El Wi-Fi agrega variaciones de ping (jitter) y pérdida de paquetes; un cable de red es lo más "
     "estable.",
     3, "low", "red"},
}};

// ram_channels is the one row whose advice asks for red only: a yellow channel row is not a single module.
bool qualifies(const RowAdvice& advice, const Json* row) {
  // A missing row has no status, so it fails this comparison just as it fails is_bad_status, and
  // no advice is made.
  if (advice.row_id == "ram_channels") return base::json_text(base::json_member(row, "status")) == "red";
  return is_bad_status(row);
}

void push_row_advice(Json& items, const RowAdvice& advice, const Json* row) {
  // The pattern comes from a table entry passed as a parameter, so it is checked at run time; a
  // malformed one throws here instead of failing the build.
  const std::string why = fmt::format(fmt::runtime(advice.why), value_text(row));
  push_advice_item(items, advice.id, advice.title, why, advice.impact, advice.cost, advice.kind);
}

void push_if_failing(Json& items, const Json& rows, const RowAdvice& advice) {
  const Json* row = find_row(rows, advice.row_id);
  if (qualifies(advice, row)) push_row_advice(items, advice, row);
}

// Gives at most one BIOS item. A failing microcode row wins and returns early, since both items
// ask for the same update; the BIOS version row counts only when red, and yellow gives nothing.
void push_bios_advice(Json& items, const Json& rows) {
  const Json* ucode = find_row(rows, kUcode.row_id);
  if (is_bad_status(ucode)) {
    push_row_advice(items, kUcode, ucode);
    return;
  }
  const Json* bios = find_row(rows, "bios_ver");
  if (base::json_text(base::json_member(bios, "status")) == "red") {
    push_advice_item(items, "bios_ver", kOldBiosTitle, kOldBiosWhy, 2, "free", "bios");
  }
}

void push_memory_advice(Json& items, std::optional<double> gb) {
  // Advice is given from 1 GB up to, but not including, 31 GB. An installed 32 GB that reads as
  // 31.2 therefore passes as enough, while 15.9 gets the advice and is quoted as "16".
  if (!gb || *gb < kMinimumMemoryGb || *gb >= kFullMemoryGb) return;
  push_advice_item(
      items, "ram_32", "Sube a 32 GB de RAM",
      fmt::format("Tienes {} GB y VQ usa 10–13 GB: con el navegador o Discord abiertos Windows mueve "
                  "memoria al disco y aparecen tirones.",
                  whole(*gb)),
      *gb <= kScarceMemoryGb ? 3 : 2, "mid", "hardware");
}

void push_network_advice(Json& items, std::optional<double> bloat_ms) {
  // The comparison uses the unrounded figure: 29.6 ms gives no advice although it would be shown
  // as 30, and exactly 30 does.
  if (!bloat_ms || *bloat_ms < kBufferbloatMs) return;
  push_advice_item(
      items, "qos", "Activa QoS / SQM en tu router",
      fmt::format("Cuando la conexión se llena el ping sube {} ms (bufferbloat). Activa QoS o SQM en el "
                  "router (o pide a tu proveedor un módem que lo tenga) para que las descargas de la "
                  "casa no te den lag.",
                  whole(*bloat_ms)),
      2, "free", "red");
}

}  // namespace

// Copies each text into the item, so the views passed in, including a temporary formatted string,
// need to live only until the call returns.
void push_advice_item(Json& items, std::string_view id, std::string_view title, std::string_view why,
                      int impact, std::string_view cost, std::string_view kind) {
  Json item = Json::object();
  item["id"] = std::string(id);
  item["title"] = std::string(title);
  item["why"] = std::string(why);
  item["impact"] = impact;
  item["cost"] = std::string(cost);
  item["kind"] = std::string(kind);
  items.push_back(std::move(item));
}

bool is_bad_status(const Json* row) {
  const auto status = base::json_text(base::json_member(row, "status"));
  return status == "red" || status == "yellow";
}

// Has to remain a strict ordering, false for equal items, because std::stable_sort relies on it.
// Impact 3 with cost "low" goes before impact 2 with cost "free"; cost is compared only on equal
// impact. A missing impact counts as 0.
bool advice_before(const Json& a, const Json& b) {
  const auto impact_a = base::json_get_int(a, "impact", 0);
  const auto impact_b = base::json_get_int(b, "impact", 0);
  if (impact_a != impact_b) return impact_a > impact_b;
  return cost_rank(a) < cost_rank(b);
}

Json hardware_advice(const AdviceFacts& facts) {
  Json items = Json::array();
  push_bios_advice(items, facts.rows);
  for (const RowAdvice& advice : kBeforeMemory) push_if_failing(items, facts.rows, advice);
  push_memory_advice(items, facts.ram_gb);
  for (const RowAdvice& advice : kAfterMemory) push_if_failing(items, facts.rows, advice);
  push_network_advice(items, facts.bloat_ms);
  // Stability matters: "ram_dual" and "cable" are both impact 3 and cost "low", and keep the order
  // in which they were appended.
  std::stable_sort(items.begin(), items.end(), advice_before);
  Json reply = Json::object();
  reply["items"] = std::move(items);
  // Tells an empty list after an analysis from one with no analysis behind it. Memory and network
  // advice don't depend on the rows, so items can be present while this is false.
  reply["analyzed"] = facts.rows.is_array() && !facts.rows.empty();
  return reply;
}

}  // namespace vq::checks
