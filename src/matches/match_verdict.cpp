/*
 * Compares a match with an earlier one and explains the difference in Spanish lines, with an
 * overall verdict, a confidence and a note on the maps. The rules run in a fixed order and append
 * to one shared result. Four of them, on the 1% low, stability, hitches and spikes, also move the
 * score by one point each, so it stays between -4 and 4; the others just explain. The order
 * matters because the 1% low rule looks at the lines already written, and the fallback line is
 * decided once every rule has run.
 */
#include "matches/match_verdict.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "base/json_tree.h"
#include "base/py_json.h"
#include "common/shown_value.h"
#include "matches/map_table.h"
#include "matches/match_numbers.h"

namespace vq::matches {
namespace {

constexpr double kNotablePercent = 5.0;
// CPU use is already a percentage, so it is compared in points: from 50 % to 56 % is 6 points,
// although it is a relative rise of 12 %.
constexpr double kNotableCpuPoints = 5.0;
constexpr double kStabilityPoints = 4.0;
constexpr double kHitchStep = 0.2;
constexpr double kSpikeStep = 0.5;
constexpr double kRelativeStep = 0.3;
constexpr double kCpuLimitedPercent = 40.0;
constexpr double kGpuLimitedPercent = 70.0;
constexpr double kNotableLoss = 1.0;
constexpr double kSaturatedThreads = 2.0;
constexpr std::size_t kListedChanges = 4;
constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();
// Per-minute rates are stored rounded, so 0.3 against 0.1 must count as a step of 0.2.
constexpr double kRateTolerance = 1e-9;

bool notable_rate_change(double a, double b, double step) {
  // The change must reach the fixed step and also 30 % of the larger rate. With a step of 0.2, 0.3
  // against 0.1 counts, while 2.0 against 1.8 does not, since it would need 0.6. The second
  // condition keeps small shifts between high rates from moving the score.
  const double d = std::fabs(a - b);
  return d + kRateTolerance >= step && d + kRateTolerance >= kRelativeStep * std::max(a, b);
}

// Side a is the match being judged and side b the one it is measured against. Both are references,
// so a pair must not outlive the two records.
struct Pair {
  const base::Json& a;
  const base::Json& b;
  std::optional<double> num_a(std::string_view key) const { return number_of(member_or_null(a, key)); }
  std::optional<double> num_b(std::string_view key) const { return number_of(member_or_null(b, key)); }
};

struct Verdict {
  base::Json lines = base::Json::array();
  int score = 0;
};

std::string fixed(double x, int decimals = 0) { return decimals_text(x, decimals); }

// The change is relative to b: 66 against 60 gives +10. A missing number on either side, or a b of
// zero, gives nothing instead of a division by zero.
std::optional<double> percent_change(const Pair& p, std::string_view key) {
  const auto a = p.num_a(key);
  const auto b = p.num_b(key);
  if (!a || !b || *b == 0) return std::nullopt;
  return (*a - *b) / *b * 100.0;
}

// A truthy number of at least `least`.
bool truthy_at_least(const base::Json& value, double least) {
  return base::json_truthy(value) && value.is_number() && value.get<double>() >= least;
}

bool some_line_mentions(const base::Json& lines, std::string_view text) {
  for (const base::Json& line : lines) {
    // Each line must hold its text as a string, since get_ref throws on another type.
    if (line["text"].get_ref<const std::string&>().find(text) != std::string::npos) return true;
  }
  return false;
}

std::string change_value(const base::Json& value) {
  return value.is_null() ? "–" : common::shown_value(value);
}

void changes_rule(Verdict& v, const base::Json& changes) {
  if (!changes.is_array() || changes.empty()) return;
  std::string listed;
  // Lists the first four changes; a fifth or later one shows up as the ellipsis after them.
  for (std::size_t i = 0; i < changes.size() && i < kListedChanges; ++i) {
    const base::Json& entry = changes[i];
    if (!listed.empty()) listed += "; ";
    // An entry that is not an array, or is too short, gives null for the absent part, which keeps
    // the indexing in range.
    const auto part = [&](std::size_t k) {
      return entry.is_array() && entry.size() > k ? entry[k] : base::Json();
    };
    listed +=
        fmt::format("{}: {} → {}", base::py_str_exact(part(0)), change_value(part(1)), change_value(part(2)));
  }
  push_line(v.lines, "info",
            fmt::format("Entre las dos partidas cambiaste la configuración: {}{}.", listed,
                        changes.size() > kListedChanges ? "…" : ""));
}

void cpu_and_low_rule(Verdict& v, const Pair& p, double dl, double dc) {
  // This check also guards the dereferences below: a change that is not NaN was computed from
  // numbers present in both matches.
  if (std::isnan(dl) || std::isnan(dc)) return;
  const std::string cpu_a = fixed(*p.num_a("cpu_avg")) + " %";
  const std::string cpu_b = fixed(*p.num_b("cpu_avg")) + " %";
  const std::string low_a = fixed(*p.num_a("low1"));
  const std::string low_b = fixed(*p.num_b("low1"));
  // A line is written when both changes are notable. CPU use up 6 points with the 1% low down 4 %
  // gets none. The score is not touched here, because the 1% low rule counts the same change.
  if (dc >= kNotableCpuPoints && dl >= kNotablePercent) {
    push_line(
        v.lines, "green",
        fmt::format("Usaste más CPU ({} contra {}) y tu 1% low subió ({} contra {}). Más uso de CPU aquí es "
                    "bueno: el juego repartió el trabajo en más hilos y los cuadros salieron más parejos.",
                    cpu_a, cpu_b, low_a, low_b));
  } else if (dc >= kNotableCpuPoints && dl <= -kNotablePercent) {
    push_line(
        v.lines, "yellow",
        fmt::format("Usaste más CPU ({} contra {}) y aun así tu 1% low bajó ({} contra {}). Puede ser una "
                    "partida más pesada o algo más usando el procesador (revisa el diagnóstico de En vivo).",
                    cpu_a, cpu_b, low_a, low_b));
  } else if (dc <= -kNotableCpuPoints && dl <= -kNotablePercent) {
    // The busy-thread sentence belongs to this case alone: a few threads at their limit explain
    // how total use can fall while the slowest frames get worse. It needs an average of at least 2
    // such threads.
    const base::Json& sat = member_or_null(p.a, "sat_avg");
    const std::string threads =
        truthy_at_least(sat, kSaturatedThreads)
            ? fmt::format(
                  " En promedio {} hilos estuvieron arriba de 85 %: el uso total se ve bajo porque el resto "
                  "de los hilos casi no trabajó.",
                  fixed(sat.get<double>()))
            : std::string();
    push_line(
        v.lines, "red",
        fmt::format("Usaste menos CPU ({} contra {}), pero tu 1% low bajó ({} contra {}). Menos CPU no es "
                    "mejor: al juego le faltó procesador para preparar los cuadros a tiempo.{}",
                    cpu_a, cpu_b, low_a, low_b, threads));
  } else if (dc <= -kNotableCpuPoints && dl >= kNotablePercent) {
    push_line(v.lines, "green",
              fmt::format(
                  "Usaste menos CPU ({} contra {}) y tu 1% low subió ({} contra {}): mejor en las dos cosas.",
                  cpu_a, cpu_b, low_a, low_b));
  }
}

void low_rule(Verdict& v, const Pair& p, double dl) {
  if (std::isnan(dl) || std::fabs(dl) < kNotablePercent) return;
  const bool up = dl > 0;
  // The score moves before the check for an earlier mention, so a change that the CPU rule has
  // already described still counts once.
  v.score += up ? 1 : -1;
  // Every line the CPU rule writes names the 1% low, so this avoids saying the same thing twice.
  // It works because that rule runs first.
  if (some_line_mentions(v.lines, "1% low")) return;
  push_line(v.lines, up ? "green" : "red",
            fmt::format("Tu 1% low {} {} % ({} contra {}): {}.", up ? "subió" : "bajó", fixed(std::fabs(dl)),
                        fixed(*p.num_a("low1")), fixed(*p.num_b("low1")),
                        up ? "los momentos más lentos fueron menos lentos" : "los bajones se sintieron más"));
}

void stability_rule(Verdict& v, const Pair& p) {
  const base::Json& a = member_or_null(p.a, "stab");
  const base::Json& b = member_or_null(p.b, "stab");
  // A stability of zero is treated like a missing one, and no comparison is made.
  if (!base::json_truthy(a) || !base::json_truthy(b)) return;
  const double sa = number_of(a).value_or(0.0);
  const double sb = number_of(b).value_or(0.0);
  const double d = sa - sb;
  // Stability is a percentage compared in points: 72 against 69 stays silent, 73 against 69
  // counts.
  if (std::fabs(d) < kStabilityPoints) return;
  const bool better = d > 0;
  v.score += better ? 1 : -1;
  push_line(v.lines, better ? "green" : "yellow",
            fmt::format("Estabilidad (1% low ÷ promedio) {} % contra {} %: {}. Esto depende poco del mapa.",
                        fixed(sa), fixed(sb), better ? "más pareja" : "menos pareja"));
}

void hitch_rule(Verdict& v, const Pair& p) {
  const auto a = p.num_a("hitch_min");
  const auto b = p.num_b("hitch_min");
  if (!a || !b) return;
  if (!notable_rate_change(*a, *b, kHitchStep)) return;
  // Equal rates do not get past the check above, so when this is false the rate has risen.
  const bool fewer = *b > *a;
  v.score += fewer ? 1 : -1;
  // The total belongs to match a; when it is null the sentence ends without the bracket.
  const base::Json& total = member_or_null(p.a, "hitch");
  const std::string ending = total.is_null()
                                 ? std::string(".")
                                 : fmt::format(" ({} en toda la partida).", base::py_str_exact(total));
  push_line(v.lines, fewer ? "green" : "red",
            fmt::format("{} tirones notorios: {} por minuto contra {}{}", fewer ? "Menos" : "Más",
                        fixed(*a, 1), fixed(*b, 1), ending));
}

void spike_rule(Verdict& v, const Pair& p) {
  const auto a = p.num_a("stut_min");
  const auto b = p.num_b("stut_min");
  if (!a || !b) return;
  // With a step of 0.5, 3.0 against 2.0 counts, as 1.0 also exceeds 30 % of 3.0. 3.0 against 2.4
  // does not: 0.6 passes the step but falls short of 0.9.
  if (!notable_rate_change(*a, *b, kSpikeStep)) return;
  const bool fewer = *b > *a;
  v.score += fewer ? 1 : -1;
  // More spikes give yellow where more hitches give red, although both cost one point.
  push_line(
      v.lines, fewer ? "green" : "yellow",
      fmt::format("{} picos de frametime (casi siempre imperceptibles, pero miden qué tan parejo sale cada "
                  "cuadro): {} por minuto contra {}.",
                  fewer ? "Menos" : "Más", fixed(*a, 1), fixed(*b, 1)));
}

// Reports the average FPS as information and leaves the score alone, because the average shifts
// with the map and zone.
void fps_rule(Verdict& v, const Pair& p) {
  const std::optional<double> df = percent_change(p, "fps_avg");
  if (!df || std::fabs(*df) < kNotablePercent) return;
  // Only a rise needs its sign added; a fall brings its own minus.
  const std::string change = fmt::format("{}{}", *df > 0 ? "+" : "", fixed(*df));
  push_line(
      v.lines, "info",
      fmt::format("FPS promedio {} contra {} ({} %). Ojo: el promedio cambia mucho con el mapa y la zona; 1% "
                  "low, estabilidad y tirones dicen más.",
                  fixed(*p.num_a("fps_avg")), fixed(*p.num_b("fps_avg")), change));
}

void limit_rule(Verdict& v, const Pair& p) {
  const base::Json& cpu = member_or_null(p.a, "cpu_lim");
  // The processor limit is judged on match a alone and comes first. The graphics card line needs
  // the limit in both matches, because it speaks about the two of them.
  if (truthy_at_least(cpu, kCpuLimitedPercent)) {
    push_line(
        v.lines, "yellow",
        fmt::format("El procesador limitó {} % del tiempo: ahí más hilos de render o cerrar apps en segundo "
                    "plano pueden ayudar.",
                    fixed(cpu.get<double>())));
  } else if (truthy_at_least(member_or_null(p.a, "gpu_lim"), kGpuLimitedPercent) &&
             truthy_at_least(member_or_null(p.b, "gpu_lim"), kGpuLimitedPercent)) {
    push_line(
        v.lines, "info",
        "En las dos partidas la tarjeta gráfica fue la que limitó (lo ideal): los cambios de procesador o de "
        "hilos de render casi no se notan así.");
  }
}

void network_rule(Verdict& v, const Pair& p) {
  // Needs a known city in match a. When b has none the two differ, so the change is still marked
  // as coming from another server.
  const bool other_server =
      base::json_truthy(member_or_null(p.a, "city")) &&
      !base::json_values_equal(member_or_null(p.a, "city"), member_or_null(p.b, "city"));
  // Ping needs a difference of 10 ms and jitter one of 4 ms. Each is checked by itself, so one,
  // both or neither may add a line.
  for (const auto& [key, threshold] : {std::pair{"ping", 10.0}, std::pair{"jitter", 4.0}}) {
    const auto a = p.num_a(key);
    const auto b = p.num_b(key);
    if (!a || !b || std::fabs(*a - *b) < threshold) continue;
    push_line(v.lines, "info",
              fmt::format("Tu {} {}: {} ms contra {} ms{}.", key, *a > *b ? "subió" : "bajó", fixed(*a),
                          fixed(*b), other_server ? " (otro servidor)" : ""));
  }
}

void loss_rule(Verdict& v, const Pair& p) {
  // Loss is not compared with b: from 1 % upwards in match a it gets a red line, which leaves the
  // score unchanged.
  const base::Json& loss = member_or_null(p.a, "loss");
  if (!truthy_at_least(loss, kNotableLoss)) return;
  push_line(v.lines, "red",
            fmt::format(
                "Perdiste {} % de paquetes en esta partida: eso se siente como tirones de red aunque los FPS "
                "estén bien.",
                fixed(loss.get<double>(), 1)));
}

// A map the table does not know is shown by the name it was marked with.
std::string shown_map(const base::Json& map) { return map_label(map).value_or(common::shown_value(map)); }

// A map the table does not know has no known size, so neither sameness nor a difference is claimed.
std::string_view map_size_ending(const base::Json& a, const base::Json& b) {
  const std::optional<std::string> size_a = map_size_class(a);
  const std::optional<std::string> size_b = map_size_class(b);
  if (!size_a && !size_b) return "no se sabe el tamaño de ninguno de los dos: compara FPS con cuidado.";
  if (!size_a || !size_b) return "no se sabe el tamaño de uno de ellos: compara FPS con cuidado.";
  if (size_a == size_b) return "son del mismo tamaño, pero el FPS promedio puede variar.";
  return "uno es grande y el otro chico: compara FPS con cuidado; estabilidad y tirones dependen menos del "
         "mapa.";
}

// Gives a request to mark the maps when either is missing, null when both are the same, and
// otherwise both names with a remark on their sizes.
base::Json map_note(const Pair& p) {
  const base::Json& a = member_or_null(p.a, "map");
  const base::Json& b = member_or_null(p.b, "map");
  if (!base::json_truthy(a) || !base::json_truthy(b))
    return "Marca el mapa de cada partida para comparar solo partidas parecidas.";
  if (base::json_values_equal(a, b)) return nullptr;
  return fmt::format("Mapas distintos ({} y {}): {}", shown_map(a), shown_map(b), map_size_ending(a, b));
}

// Info lines do not count as a judgement, so a result with nothing but FPS or ping lines still
// gets the fallback line. A yellow or red line from a rule that does not score is enough to
// prevent it.
bool has_judging_line(const base::Json& lines) {
  for (const base::Json& line : lines) {
    const base::Json& level = line["lvl"];
    if (level == "red" || level == "yellow" || level == "green") return true;
  }
  return false;
}

}  // namespace

base::Json match_verdict(const base::Json& a, const base::Json& b, const base::Json& changes) {
  const Pair p{a, b};
  // NaN where the two matches do not give the change.
  const double dl = percent_change(p, "low1").value_or(kUndefined);
  const auto cpu_a = p.num_a("cpu_avg");
  const auto cpu_b = p.num_b("cpu_avg");
  // A plain difference in points, unlike the relative change of the 1% low above it: 60 against 50
  // gives 10, not 20.
  const double dc = cpu_a && cpu_b ? *cpu_a - *cpu_b : kUndefined;

  Verdict v;
  changes_rule(v, changes);
  cpu_and_low_rule(v, p, dl, dc);
  low_rule(v, p, dl);
  stability_rule(v, p);
  hitch_rule(v, p);
  spike_rule(v, p);
  fps_rule(v, p);
  limit_rule(v, p);
  network_rule(v, p);
  loss_rule(v, p);
  // Only match a's flag is looked at; generated frames in b alone add no line.
  if (base::json_truthy(member_or_null(a, "framegen"))) {
    push_line(v.lines, "info",
              "En esta partida había generación de fotogramas: el FPS promedio incluye cuadros inventados.");
  }
  base::Json note = map_note(p);
  if (!has_judging_line(v.lines)) {
    push_line(v.lines, "info",
              "Muy parecida a la anterior: las diferencias están dentro de lo normal entre partidas.");
  }

  const int s = v.score;
  base::Json verdict = base::Json::object();
  // The lines are moved out here, so whatever reads them, such as the check for a judging line,
  // has to come earlier.
  verdict["lines"] = std::move(v.lines);
  // Two points are needed either way. A better 1% low, better stability and fewer spikes with more
  // hitches give 1 + 1 + 1 - 1 = 2, which is "mejor" and "probable". A score of -1, 0 or 1 is
  // "parecida" and "dentro del ruido".
  verdict["verdict"] = s >= 2 ? "mejor" : s <= -2 ? "peor" : "parecida";
  verdict["conf"] = std::abs(s) >= 3 ? "clara" : std::abs(s) == 2 ? "probable" : "dentro del ruido";
  verdict["map_note"] = std::move(note);
  verdict["prev"] = base::Json{{"id", member_or_null(b, "id")}, {"when", member_or_null(b, "when")}};
  return verdict;
}

}  // namespace vq::matches
