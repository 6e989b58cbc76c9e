/*
 * Turns the probe's link figures, the NVML record and the board's slot list into at most one check
 * row. gpu_pcie_link comes first, and without a link there is no row. link_facts then completes
 * the port's figures from the slot on the card's bus, and link_row compares the current width with
 * the maxima, then the generations, to choose status, recommendation and text. At the end the
 * reading is added where it is absent, and a non-green x8 row may be replaced by an informative
 * one. An unknown maximum or generation is an empty Figure, not zero.
 */
#include "hardware/pcie_slots_report.h"

#include <fmt/format.h>

#include "base/json_lookup.h"
#include "base/py_json.h"
#include "common/check_rows.h"
#include "hardware/gpu_pcie_link.h"
#include "hardware/smbios_slots.h"

namespace vq::hardware {
namespace {

using base::Json;
using Figure = std::optional<std::int64_t>;

constexpr std::string_view kRowId = "pcie";
constexpr std::string_view kCategory = "Gráficos y pantalla";
constexpr std::string_view kRowName = "Enlace PCIe de la GPU";
// Searched for in a finished detail to learn whether the reading is already in it.
constexpr std::string_view kReadingMark = " Lectura: ";
// narrow_link_row cuts its message at this word, so a rewording of that message has to keep it,
// capital included.
constexpr std::string_view kAdviceStart = "Revisa";
constexpr std::string_view kSmallDifference =
    "En juegos la diferencia suele ser pequeña (≈1–3 %), algo más si la VRAM se llena.";

using base::member_or_null;

// Zero counts as unknown, like null or text, so callers can test a figure with a plain `if`.
Figure known_figure(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const auto number = value_as_int(value);
  if (!number || *number == 0) return std::nullopt;
  return number;
}

// A link can do no more than its weaker end: 16 and 8 give 8. With one side unknown the other
// stands, and two unknowns give nothing.
Figure smaller_known(Figure a, Figure b) {
  if (a && b) return std::min(*a, *b);
  return a ? a : b;
}

struct Row {
  common::CheckStatus status = common::CheckStatus::green;
  std::string rec;
  std::string detail;
};

// The card's figures with the port's completed from its own slot of the board's list.
struct LinkFacts {
  // Lanes in use now; 0 when the link carries no such number.
  std::int64_t cur = 0;
  Figure gpu_max;
  Figure port_max;
  Figure gpu_gen;
  Figure port_gen;
  // Index into the slot list, set only when a slot's bus matches the card's.
  std::optional<std::size_t> own_slot;
  std::string slot_label;
};

// The link's own figures win; the slot list only fills a port width or generation that the link
// lacks.
LinkFacts link_facts(const Json& link, const std::vector<PcieSlot>& slots) {
  LinkFacts facts;
  facts.cur = value_as_int(link["cur"]).value_or(0);
  facts.gpu_max = known_figure(link["gpu_max"]);
  facts.port_max = known_figure(link["port_max"]);
  facts.gpu_gen = known_figure(link["gpu_gen"]);
  facts.port_gen = known_figure(link["port_gen"]);
  // Without a whole bus number the search is skipped: an empty `bus` would compare equal to a slot
  // that has none.
  if (!link["bus"].is_number_integer()) return facts;
  const auto bus = value_as_int(link["bus"]);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].bus != bus) continue;
    facts.own_slot = i;
    if (!facts.port_max && slots[i].width.value_or(0) != 0) facts.port_max = slots[i].width;
    if (!facts.port_gen && slots[i].gen != 0) facts.port_gen = slots[i].gen;
    if (!slots[i].name.empty()) facts.slot_label = fmt::format(" ({})", slots[i].name);
    break;
  }
  return facts;
}

// With 8 lanes, a generation 4 card and a generation 3 port this gives "x8 · PCIe 3.0".
// is_ample_x8 reads this text, so a change of format has to be made in both.
std::string value_text(const LinkFacts& facts) {
  const Figure gen = smaller_known(facts.gpu_gen, facts.port_gen);
  return fmt::format("x{}{}", facts.cur, gen ? fmt::format(" · PCIe {}.0", *gen) : std::string());
}

// The card's maximum width is known from NVML alone and the slot's width is not.
Row nvml_only_row(const LinkFacts& facts) {
  // Gray rather than a warning: with the slot's width unknown, the narrower link may be all the
  // board offers. An unknown card maximum shows no shortfall and falls through to the green row.
  if (facts.gpu_max && facts.cur < *facts.gpu_max) {
    return {
        common::CheckStatus::gray, fmt::format("x{} si tu placa lo permite", *facts.gpu_max),
        fmt::format(
            "Observación: la tarjeta está a x{} y admite x{}. No se pudo leer el ancho del slot: si tu placa "
            "solo tiene un slot x8 para la gráfica, está bien así; si tiene un slot x16, revisa que la "
            "tarjeta esté en ese y bien asentada.",
            facts.cur, *facts.gpu_max)};
  }
  return {common::CheckStatus::green, fmt::format("x{}", facts.gpu_max.value_or(facts.cur)),
          "La tarjeta usa todo el ancho que soporta."};
}

// Called only when the current width is below `expected`. The message is built before the status
// is chosen because the yellow text reuses its advice.
Row narrow_link_row(const Json& link, const LinkFacts& facts, std::int64_t expected,
                    const std::string& reading) {
  const std::string message = fmt::format(
      "La tarjeta está usando x{} pero su slot{} da x{}. Revisa que esté bien asentada y limpia, que en la "
      "BIOS el "
      "slot no esté forzado a x8 (bifurcación) y si tu placa le quita líneas al slot cuando usas ciertos M.2 "
      "(lo "
      "dice el manual).",
      facts.cur, facts.slot_label, expected);
  // The current width is the larger of both readings, so NVML read the same narrow link.
  if (known_figure(member_or_null(link, "nv_cur")))
    return {common::CheckStatus::red, fmt::format("x{}", expected), message + reading};
  // Keeps only the advice, since the yellow text has its own opening that presents the width as
  // Windows' report. The whole message stands if the word is not found, as substr would throw on
  // npos.
  const auto advice_at = message.find(kAdviceStart);
  const std::string advice = advice_at == std::string::npos ? message : message.substr(advice_at);
  return {
      common::CheckStatus::yellow, fmt::format("x{}", expected),
      fmt::format(
          "Windows reporta x{0} y el slot{1} da x{2}. Esta lectura a veces sale más baja que la real; "
          "compruébalo con GPU-Z: en «Bus Interface» pulsa «?» y luego «Start Render Test» (con la tarjeta "
          "trabajando debe decir x{2}). Si GPU-Z también marca menos: {3}{4}",
          facts.cur, facts.slot_label, expected, advice, reading)};
}

Row slower_slot_row(const LinkFacts& facts, const std::vector<PcieSlot>& slots) {
  const std::string card = link_caps_text(facts.gpu_max, facts.gpu_gen);
  const std::string slot = link_caps_text(facts.port_max, facts.port_gen);
  // An unknown port width is replaced by the current one and an unknown generation by 0.
  const auto faster =
      faster_slots(slots, facts.own_slot, facts.port_max.value_or(facts.cur), facts.port_gen.value_or(0));
  if (!faster.empty()) {
    // The widest slot wins and the generation only breaks ties, so an x16 of generation 3 beats an
    // x8 of generation 5. On a full tie the earlier entry of `faster` stays.
    const PcieSlot* best = &slots[faster.front()];
    for (const std::size_t i : faster) {
      const PcieSlot& candidate = slots[i];
      const int width = candidate.width.value_or(0);
      const int best_width = best->width.value_or(0);
      if (width > best_width || (width == best_width && candidate.gen > best->gen)) best = &candidate;
    }
    const Json json = pcie_slot_json(*best);
    return {
        common::CheckStatus::red, fmt::format("x{} PCIe {}.0", base::py_str(json["width"]), best->gen),
        fmt::format(
            "Tu tarjeta admite {} y está en un slot {}{}, pero según la información de tu placa hay un slot "
            "más rápido: {} (x{}, PCIe {}.0). Mueve la tarjeta a ese slot (normalmente el más cercano al "
            "procesador).",
            card, slot, facts.slot_label, base::py_str(json["name"]), base::py_str(json["width"]),
            base::py_str(json["gen"]))};
  }
  // With no slots read, the text cannot claim that this one is the board's fastest, so it points
  // to the manual.
  if (slots.empty()) {
    return {common::CheckStatus::green, "El máximo de tu placa",
            fmt::format(
                "Observación: tu tarjeta admite {} y el slot donde está es {}. No se pudo leer la lista de "
                "slots de tu placa: si el manual no indica otro slot más rápido para la gráfica, está bien "
                "así. {}",
                card, slot, kSmallDifference)};
  }
  return {
      common::CheckStatus::green, "El máximo de tu placa",
      fmt::format(
          "Observación: tu tarjeta admite {}, pero el slot{} es {} y es lo más rápido que ofrece tu placa, "
          "así que está bien instalada. {}",
          card, facts.slot_label, slot, kSmallDifference)};
}

Row link_row(const Json& link, const LinkFacts& facts, const std::vector<PcieSlot>& slots) {
  // A port width taken from the slot list also leads past this branch, because the two maxima can
  // then be compared.
  if (member_or_null(link, "nvml_only") == true && !facts.port_max) return nvml_only_row(facts);
  const Figure expected = smaller_known(facts.gpu_max, facts.port_max);
  const std::string reading = link_reading_text(link, facts.port_max.has_value(), facts.port_max.value_or(0));
  // Checked before the generations: a link below its expected width is a matter of seating or BIOS
  // settings, while slower_slot_row deals with the choice of slot.
  if (expected && facts.cur < *expected) return narrow_link_row(link, facts, *expected, reading);
  // Both sides must be known to count as a shortfall. An x16 generation 4 card running at x16 in a
  // generation 3 port goes to slower_slot_row by its generation alone.
  const bool slower_gen = facts.gpu_gen && facts.port_gen && *facts.port_gen < *facts.gpu_gen;
  const bool narrower = facts.gpu_max && facts.port_max && *facts.port_max < *facts.gpu_max;
  if (slower_gen || narrower) return slower_slot_row(facts, slots);
  return {common::CheckStatus::green, fmt::format("x{}", facts.gpu_max.value_or(facts.cur)),
          "La tarjeta usa todo el ancho y la velocidad que soporta."};
}

// At x8, PCIe 4.0 and 5.0 give a game all the bandwidth it uses: such a link is only informative.
bool is_ample_x8(std::string_view value) {
  // The generation in the text is the smaller of the card's and the port's. "x8 · PCIe 4.0"
  // passes; "x8 · PCIe 3.0" and a bare "x8" do not.
  return value.starts_with("x8") && (value.find("PCIe 4.0") != std::string_view::npos ||
                                     value.find("PCIe 5.0") != std::string_view::npos);
}

}  // namespace

void pcie_slots_report(const Json& probe, std::vector<Json>& rows, const Json& nvml,
                       const std::function<void(std::string_view)>& set_step_label) {
  // Told before the link is looked up, so the label shows even when no row follows.
  if (set_step_label) set_step_label(kPcieStepLabel);
  const auto link = gpu_pcie_link(probe, nvml);
  if (!link) return;
  const std::vector<PcieSlot> slots = smbios_slots_of(member_or_null(probe, "smbios"));
  const LinkFacts facts = link_facts(*link, slots);
  const std::string value = value_text(facts);
  Row row = link_row(*link, facts, slots);

  // Only narrow_link_row adds the reading itself. Here the port's width comes from the link and
  // not from `facts`, so a width filled in from the slot list is not passed on as part of the
  // reading.
  if (row.detail.find(kReadingMark) == std::string::npos) {
    const Figure port_max = known_figure((*link)["port_max"]);
    row.detail += link_reading_text(*link, port_max.has_value(), port_max.value_or(0));
  }
  // Runs last so that the former detail, reading included, ends up inside the parentheses. An x16
  // card of generation 4 at x8 in an x16 slot of generation 4 would be red or yellow and turns
  // gray here; `value` stays the same.
  if (is_ample_x8(value) && row.status != common::CheckStatus::green) {
    row = {
        common::CheckStatus::gray, "Ancho de banda óptimo (x8 Gen 4/5)",
        fmt::format(
            "Informativo (no afecta tu optimización): tu tarjeta corre a {}. En PCIe 4.0 / 5.0 x8 el ancho "
            "de "
            "banda sobra para jugar (menos de 1 % de diferencia en FPS) y es normal en tarjetas físicas x8 o "
            "en placas que comparten líneas con SSD NVMe M.2. ({})",
            value, row.detail)};
  }
  rows.push_back(
      common::make_check_row(kRowId, kCategory, kRowName, row.status, value, row.rec, row.detail, nullptr));
}

}  // namespace vq::hardware
