/*
 * Judges the configured number of render threads against the processor and builds the row that
 * reports it. render_worker_facts turns the topology and the game's maximum into a recommended
 * count with a lower and an upper bound. kind_texts supplies the Spanish wording for the kind of
 * processor, and judge picks the status and completes the detail. The sentence that judge adds
 * about the coming change has a fixed form, which without_change_sentence relies on to remove it
 * again.
 */
#include "gamesettings/render_worker_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/saturate.h"
#include "common/cfg_values.h"
#include "hardware/cpu_topology.h"

namespace vq::gamesettings {
namespace {

using base::Json;

// Stands in when the entry states no usable upper bound.
constexpr std::int64_t kDefaultGameMaximum = 16;

// Returns a pointer into `object`, or null when the key is missing or the value is not an object.
const Json* field(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}
bool truthy(const Json& object, std::string_view key) { return common::cfg_value_truthy(field(object, key)); }

// A number other than 0, cut toward zero.
std::optional<std::int64_t> nonzero_count(const Json& object, std::string_view key) {
  const Json* value = field(object, key);
  // Zero is treated like a missing field, which lets render_worker_facts fall back from cores to
  // threads.
  if (value == nullptr || !value->is_number() || value->get<double>() == 0) return std::nullopt;
  return base::saturate_to_i64(value->get<double>());
}

// The upper bound of the entry's range; `zero_counts` keeps a bound of 0 rather than the default.
std::int64_t game_maximum(const Json& entry, bool zero_counts) {
  const Json* range = field(entry, "range");
  if (range == nullptr || !range->is_array() || range->size() < 2 || !(*range)[1].is_number()) {
    return kDefaultGameMaximum;
  }
  const double high = (*range)[1].get<double>();
  // Taken literally, a bound of 0 would squeeze the recommendation down to 1, so the default
  // replaces it unless the caller asks for the literal bound.
  if (high == 0 && !zero_counts) return kDefaultGameMaximum;
  return base::saturate_to_i64(high);
}

// The texts of one kind of processor.
struct KindTexts {
  std::string rec;
  std::string cores_line;
  std::string explanation;
  // The two views must refer to string literals, as they do below: they are used after kind_texts
  // has returned. Formatted text would need a std::string.
  std::string_view excess_reason;
  std::string_view why_short;
};

// Any kind other than "hybrid" and "ccd" gets the texts for plain physical cores. `x3d` changes
// the wording for "ccd" alone.
KindTexts kind_texts(const WorkerFacts& facts, bool x3d) {
  if (facts.kind == "hybrid") {
    return {
        fmt::format("{} (tus {} P-cores)", facts.rec, facts.cores), fmt::format("P-cores: {}.", facts.cores),
        fmt::format(
            "El juego reparte cada cuadro entre los hilos de render y espera al más lento: deben ir solo "
            "en los {} P-cores. Con más, algunos caen en los E-cores, que son más lentos, y todo el cuadro "
            "espera por ellos.",
            facts.cores),
        "hay más hilos de render que P-cores: algunos caen en los E-cores (más lentos), lo que causa tirones "
        "y "
        "baja el 1% low.",
        "Un hilo de render por P-core: los E-cores son más lentos y harían esperar a todo el cuadro."};
  }
  if (facts.kind == "ccd") {
    const std::string explanation = fmt::format(
        "El juego reparte cada cuadro entre los hilos de render y espera al más lento: deben quedarse en los "
        "{} "
        "núcleos de un solo CCD. Si cruzan al otro CCD, los datos viajan entre CCD con más latencia.",
        facts.cores);
    constexpr std::string_view kExcess =
        "hay más hilos de render que núcleos en un CCD: algunos caen en el otro CCD (más latencia), lo que "
        "causa "
        "tirones y baja el 1% low.";
    if (x3d) {
      return {fmt::format("{} (tus {} núcleos del CCD con caché 3D)", facts.rec, facts.cores),
              fmt::format("Núcleos del CCD con caché 3D: {}.", facts.cores), explanation, kExcess,
              "Un hilo de render por núcleo del CCD con caché 3D: cruzar al otro CCD agrega latencia."};
    }
    return {fmt::format("{} (tus {} núcleos de un solo CCD)", facts.rec, facts.cores),
            fmt::format("Núcleos de un solo CCD: {}.", facts.cores), explanation, kExcess,
            "Un hilo de render por núcleo de un solo CCD: cruzar al otro CCD agrega latencia."};
  }
  return {fmt::format("{} (tus {} núcleos físicos menos 1)", facts.rec, facts.cores),
          fmt::format("Núcleos físicos: {}.", facts.cores),
          "El juego reparte cada cuadro entre los hilos de render y espera al más lento: se cuenta un hilo "
          "por núcleo "
          "físico (dos en el mismo núcleo con Hyper-Threading/SMT se estorban) y se deja un núcleo libre "
          "para el hilo "
          "principal del juego y Windows.",
          "hay más hilos de render que núcleos físicos: comparten núcleo (Hyper-Threading/SMT) y le quitan "
          "tiempo al "
          "hilo principal del juego, lo que causa tirones y baja el 1% low.",
          "Un hilo de render por núcleo físico, y uno libre para el hilo principal del juego y Windows."};
}

struct Judgement {
  std::string status;
  std::string detail;
};

// How the detail of a count to be changed ends: this, the recommended count and a full stop.
constexpr std::string_view kChangeLead = " Optimizar lo cambia a ";

// The order of the tests decides the message. With 8 plain cores and a maximum of 16 the facts are
// rec 7, lo 6 and hi 8: then 20 and 10 are red for different reasons, 0 and 4 are yellow, 7 is
// green, and 8 is yellow as acceptable but not recommended.
Judgement judge(std::optional<double> current, std::int64_t maximum, const WorkerFacts& facts,
                const std::string& base, std::string_view excess_reason) {
  // Must remain the lead, digits and a full stop, the pattern without_change_sentence searches
  // for.
  const std::string change = fmt::format("{}{}.", kChangeLead, facts.rec);
  if (!current) return {"gray", base};
  const double cur = *current;
  const std::string shown = base::format_fixed(cur, 0);
  // Tested before `hi`, which a count above the maximum would exceed too, so that the message
  // names the game's limit.
  if (cur > static_cast<double>(maximum)) {
    return {"red",
            fmt::format("{} {} supera el máximo que acepta el juego ({}).{}", base, shown, maximum, change)};
  }
  // Has to come before the test against `lo`, or automatic mode would be reported as too few
  // threads.
  if (cur <= 0)
    return {"yellow",
            fmt::format("{} Ahora está en automático (el juego decide cuántos usa).{}", base, change)};
  if (cur > static_cast<double>(facts.hi))
    return {"red", fmt::format("{} Con {} {}{}", base, shown, excess_reason, change)};
  if (cur < static_cast<double>(facts.lo)) {
    return {"yellow",
            fmt::format("{} Con {} sobran núcleos sin usar para el render: el CPU puede limitar los FPS.{}",
                        base, shown, change)};
  }
  // Compares the whole part, so with rec 7 and hi 8 a value of 7.5 is green.
  if (base::saturate_to_i64(cur) == facts.rec) return {"green", base};
  return {"yellow", fmt::format("{} Con {} está dentro de lo correcto, pero el recomendado es {}.{}", base,
                                shown, facts.rec, change)};
}

}  // namespace

// Removes the sentence together with its leading space: "X. Optimizar lo cambia a 8." becomes
// "X.".
std::string without_change_sentence(std::string detail) {
  const std::size_t at = detail.find(kChangeLead);
  if (at == std::string::npos) return detail;
  std::size_t end = at + kChangeLead.size();
  while (end < detail.size() && detail[end] >= '0' && detail[end] <= '9') ++end;
  // Without a full stop right after the digits the text is not the expected sentence and is
  // returned unchanged.
  if (end < detail.size() && detail[end] == '.') detail.erase(at, end + 1 - at);
  return detail;
}

// Gives nothing when neither cores nor threads are known. Otherwise 1 <= lo <= rec <= hi holds.
std::optional<WorkerFacts> render_worker_facts(const Json& topology, std::int64_t maximum) {
  if (!topology.is_object()) return std::nullopt;
  const std::optional<std::int64_t> fast_threads = nonzero_count(topology, "fast_threads");
  std::optional<std::int64_t> count = nonzero_count(topology, "fast_cores");
  if (!count) {
    if (!fast_threads) return std::nullopt;
    // With SMT two threads share a core, so 16 threads count as 8 cores.
    count = truthy(topology, "smt") ? *fast_threads / 2 : *fast_threads;
  }
  WorkerFacts facts;
  // Raises a count below 1, such as one from a halved single thread, to 1.
  facts.cores = *count >= 2 ? *count : 1;
  // `allowed` caps the recommendation on the processor's side, and `below` is how far under the
  // core count the lower bound may lie.
  std::int64_t allowed = facts.cores;
  std::int64_t below = 2;
  const std::optional<std::int64_t> ccds = nonzero_count(topology, "ccds");
  if (truthy(topology, "hybrid")) {
    facts.kind = "hybrid";
    below = 1;
  } else if (ccds && *ccds >= 2) {
    facts.kind = "ccd";
  } else {
    facts.kind = "same";
    // One core is kept free here, which leaves 0 on a single core; the correction after `rec` is
    // computed brings that back to 1.
    allowed = facts.cores - 1;
  }
  const std::int64_t game = maximum >= 2 ? maximum : 1;
  facts.rec = std::min(game, allowed);
  if (facts.rec == 0) facts.rec = 1;
  // Eight P-cores and a maximum of 16 give rec 8, lo 7 and hi 8. With a maximum of 4 all three
  // become 4, and the row then shows one number instead of a span.
  facts.lo = std::min(facts.rec, std::max<std::int64_t>(1, std::min(game, facts.cores - below)));
  facts.hi = std::max(facts.rec, std::min(game, facts.cores));
  return facts;
}

// Fills the row step by step. Readers must expect the short form returned early when the topology
// is unknown, which has no "ok_lo", "ok_hi" or "why_short".
Json render_worker_check(const Json& entry, const Json& context) {
  const std::int64_t maximum = game_maximum(entry, false);
  const Json* value = field(entry, "value");
  const std::optional<double> current = common::extract_cfg_number(
      value != nullptr && value->is_string() ? value->get_ref<const std::string&>() : "");
  const Json* topo_field = field(context, "topo");
  // An empty object replaces a missing topology, so the code below needs no null checks and ends
  // in the gray row.
  const Json topology = common::cfg_value_truthy(topo_field) ? *topo_field : Json::object();
  const std::string topology_text = hardware::cpu_topology_text(topology);

  Json row = Json::object();
  // The contains test is required, because indexing a const JSON object with a missing key is
  // undefined.
  row["key"] = entry.is_object() && entry.contains("key") ? entry["key"] : Json(nullptr);
  row["value"] = value != nullptr ? *value : Json(nullptr);
  const std::optional<WorkerFacts> facts = render_worker_facts(topology, maximum);
  if (!facts) {
    row["status"] = "gray";
    row["rec"] = fmt::format("Hasta {} (máximo del archivo)", maximum);
    row["detail"] = fmt::format("No pude leer la topología de tu CPU. {}", topology_text);
    return row;
  }
  const Json* ccd_kind = field(topology, "ccd_kind");
  const bool x3d =
      ccd_kind != nullptr && ccd_kind->is_string() && ccd_kind->get_ref<const std::string&>() == "x3d";
  const std::string note =
      truthy(topology, "note") ? common::cfg_value_text(field(topology, "note")) + " " : "";
  const KindTexts texts = kind_texts(*facts, x3d);
  // Repeats the cap from render_worker_facts and has to change with it. A recommendation below it
  // means the game's maximum was the limit: 8 P-cores and a maximum of 6 give rec 6, and the note
  // is added.
  const std::int64_t allowed = facts->kind == "same" ? facts->cores - 1 : facts->cores;
  const std::string limit_note =
      facts->rec < allowed ? fmt::format(" El juego acepta como máximo {}.", maximum) : "";
  const std::string recommendation =
      facts->lo != facts->hi
          ? fmt::format("Recomendado: {} (correcto de {} a {}).", facts->rec, facts->lo, facts->hi)
          : fmt::format("Recomendado: {}.", facts->rec);
  // `note` brings its own trailing space and `limit_note` a leading one, so the sentence spacing
  // holds when either is empty.
  const std::string base = fmt::format("Tu CPU: {}. {}{} {} {}{}", topology_text, note, texts.cores_line,
                                       texts.explanation, recommendation, limit_note);
  Judgement judged = judge(current, maximum, *facts, base, texts.excess_reason);
  row["status"] = std::move(judged.status);
  row["rec"] = texts.rec;
  row["detail"] = std::move(judged.detail);
  // Computed again with a bound of 0 taken literally: such a range gives 1 for both limits, while
  // status and detail above use the default of 16.
  if (const std::optional<WorkerFacts> bounds = render_worker_facts(topology, game_maximum(entry, true))) {
    row["ok_lo"] = bounds->lo;
    row["ok_hi"] = bounds->hi;
    // The temporary texts end with this statement, but the view points at a literal and the row
    // receives its text.
    row["why_short"] = kind_texts(*bounds, x3d).why_short;
  }
  return row;
}

}  // namespace vq::gamesettings
