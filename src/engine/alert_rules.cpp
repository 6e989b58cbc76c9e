/*
 * Reads one snapshot through seven groups of rules and collects the alerts in a JSON array.
 * live_alerts runs the groups in a fixed order, each appending through push_alert, then adds the
 * all-well alert if nothing fired and sorts by severity. The rules share no state beyond that
 * array, and a value that is missing from the snapshot leaves its rule silent. Within a pair of
 * limits the red one is tested first, so one reading gives at most one of the two.
 */
#include "engine/alert_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "base/json_lookup.h"
#include "base/number_text.h"

namespace vq::engine {
namespace {

using base::Json;

// Temperatures fire at the limit itself: a CPU at 95 °C is red, at 85 °C yellow, at 84.9 °C
// silent.
constexpr double kCpuHotC = 95;
constexpr double kCpuWarmC = 85;
constexpr double kGpuHotC = 85;
constexpr double kGpuWarmC = 78;
// VRAM limits are shares from 0 to 1 and the RAM limits below are percentages. Both must be
// exceeded: a VRAM share of exactly 0.95 is still yellow, and RAM at exactly 82 % gives nothing.
constexpr double kVramFullShare = 0.95;
constexpr double kVramNearShare = 0.9;
constexpr double kRamFullPct = 90;
constexpr double kRamHighPct = 82;
constexpr std::uint64_t kStuttersPerMinute = 10;
constexpr double kLowBelowHalfAverage = 0.5;
constexpr double kFarBelowRefreshShare = 0.6;
constexpr double kInternetLossPct = 2;
constexpr double kJitterMs = 15;
constexpr double kRouterPingMs = 5;
constexpr double kServerPingBadMs = 120;
constexpr double kServerPingHighMs = 70;
constexpr double kRouteDetourFactor = 2.5;
constexpr double kRouteDetourSlackMs = 25;
constexpr double kServerLossPct = 3;
constexpr double kStreamCpuX264Pct = 15;
constexpr double kStreamCpuHighPct = 8;
constexpr double kStreamGpuPct = 15;
constexpr double kStreamGpuUtilPct = 97;
constexpr double kNvencPct = 85;

constexpr std::string_view kAllWell = "Todo en orden. Sin problemas detectados en este momento.";

struct LevelRank {
  std::string_view level;
  int rank;
};
constexpr std::array kLevelRanks{LevelRank{"red", 0}, LevelRank{"yellow", 1}, LevelRank{"info", 2},
                                 LevelRank{"green", 3}};
// Greater than every rank in the table, so an alert with a missing or unlisted level sorts after
// the green one.
constexpr int kUnknownLevelRank = 9;

int level_rank(const Json& alert) {
  const std::optional<std::string_view> level = base::json_text(base::json_member(alert, "level"));
  if (!level) return kUnknownLevelRank;
  for (const LevelRank& entry : kLevelRanks) {
    if (entry.level == *level) return entry.rank;
  }
  return kUnknownLevelRank;
}

// A number at a path of objects; nothing when any step is missing or of another kind.
std::optional<double> number_at(const Json& root, std::initializer_list<std::string_view> path) {
  const Json* value = &root;
  for (const std::string_view key : path) {
    value = base::json_member(value, key);
    if (!value) return std::nullopt;
  }
  const std::optional<double> number = base::json_double(value);
  // NaN counts as missing. It would fail every limit test but pass a `!= 0` test such as the one
  // on the server's ping.
  if (!number || std::isnan(*number)) return std::nullopt;
  return number;
}

// Unlike number_at, this does not stop at a missing step: the null pointer goes on through the
// remaining lookups and into json_text, so those must accept it.
std::optional<std::string_view> text_at(const Json& root, std::initializer_list<std::string_view> path) {
  const Json* value = &root;
  for (const std::string_view key : path) value = base::json_member(value, key);
  return base::json_text(value);
}

bool is_true(const Json* value) { return base::json_bool(value) == true; }

// An empty optional equals neither text, so a row without a level gives false, and callers may
// dereference the level after a true.
bool red_or_yellow(std::optional<std::string_view> level) { return level == "red" || level == "yellow"; }

// For the sentences only; the rules compare the full value. RAM at 90.4 % is red although its text
// says 90 %.
std::string whole(double x) { return base::format_fixed(x, 0); }

void cpu_rules(const Json& s, Json& out) {
  const std::optional<double> temp = number_at(s, {"cpu", "temp"});
  if (!temp) return;
  if (*temp >= kCpuHotC) {
    push_alert(
        out, "red",
        fmt::format("CPU a {} °C: está en su límite térmico y bajará frecuencia. Revisa disipador/pasta.",
                    whole(*temp)));
  } else if (*temp >= kCpuWarmC) {
    push_alert(
        out, "yellow",
        fmt::format("CPU caliente ({} °C). Normal en algunos Ryzen/Intel, pero vigila el flujo de aire.",
                    whole(*temp)));
  }
}

void gpu_rules(const Json& s, Json& out) {
  const Json* gpu = base::json_member(s, "gpu");
  // Also protects the dereferences of `gpu` below: a true `available` can only come from an object
  // that exists.
  if (!is_true(base::json_member(gpu, "available"))) return;

  if (const std::optional<double> temp = number_at(*gpu, {"temp"})) {
    if (*temp >= kGpuHotC) {
      push_alert(out, "red",
                 fmt::format("GPU a {} °C: demasiado caliente. Revisa curva de ventiladores y flujo de aire.",
                             base::fmt_number(*temp)));
    } else if (*temp >= kGpuWarmC) {
      push_alert(out, "yellow", fmt::format("GPU tibia ({} °C).", base::fmt_number(*temp)));
    }
  }

  if (const Json* rows = base::json_array(base::json_member(gpu, "throttle"))) {
    for (const Json& row : *rows) {
      const std::optional<std::string_view> level = base::json_text(base::json_member(row, "level"));
      // Each red or yellow row gives an alert of its own with the row's level, so several limits
      // at once give several alerts. Rows of other levels are skipped.
      if (!red_or_yellow(level)) continue;
      const std::string_view label = base::json_text(base::json_member(row, "label")).value_or("");
      push_alert(out, *level, fmt::format("La GPU está limitando reloj: {}.", label));
    }
  }

  const std::optional<double> used = number_at(*gpu, {"vram_used"});
  const std::optional<double> total = number_at(*gpu, {"vram_total"});
  // The test on the total keeps the division defined, and a zero reading counts as no reading.
  // Both values must be in the same unit: 7.68 of 8 is a share of 0.96 and red, 7.36 of 8 is 0.92
  // and yellow.
  if (used && total && *used > 0 && *total > 0) {
    const double share = *used / *total;
    if (share > kVramFullShare) {
      push_alert(out, "red",
                 fmt::format(
                     "VRAM al {}%: baja 'Objetivo de uso de VRAM' o calidad de texturas para evitar tirones.",
                     whole(share * 100)));
    } else if (share > kVramNearShare) {
      push_alert(out, "yellow", fmt::format("VRAM al {}%. Cerca del límite.", whole(share * 100)));
    }
  }
}

void ram_rules(const Json& s, Json& out) {
  const std::optional<double> pct = number_at(s, {"ram", "pct"});
  if (!pct) return;
  if (*pct > kRamFullPct) {
    push_alert(out, "red",
               fmt::format("RAM del sistema al {}%: cierra navegador y apps en segundo plano.", whole(*pct)));
  } else if (*pct > kRamHighPct) {
    push_alert(out, "yellow", fmt::format("RAM del sistema al {}%.", whole(*pct)));
  }
}

void frame_rules(const Json& s, Json& out, std::optional<double> refresh_hz) {
  const Json* fps = base::json_member(s, "fps");
  // Without an active frame capture none of the rules below apply. As with the GPU, this check is
  // what makes `*fps` valid further down.
  if (!is_true(base::json_member(fps, "active"))) return;
  const std::optional<std::string_view> who = text_at(*fps, {"bottleneck", "who"});

  if (who == "cpu") {
    push_alert(
        out, "yellow",
        "Limita el procesador: la GPU espera al CPU. Revisa RendererWorkerCount, cierra apps en segundo "
        "plano y usa Reflex «Activado + Boost».");
  }

  // The alert takes over the level the snapshot gave the presentation mode; a missing label leaves
  // the quotes empty.
  const std::optional<std::string_view> mode_level = text_at(*fps, {"present_mode", "level"});
  if (red_or_yellow(mode_level)) {
    push_alert(out, *mode_level,
               fmt::format("Modo de presentación '{}': el escritorio compone el juego y suma latencia. Usa "
                           "Pantalla completa exclusiva.",
                           text_at(*fps, {"present_mode", "label"}).value_or("")));
  }

  const std::optional<std::uint64_t> stutters = base::json_uint(base::json_member(fps, "stutters_min"));
  if (stutters && *stutters >= kStuttersPerMinute) {
    push_alert(
        out, "yellow",
        fmt::format("{} tirones en el último minuto. Suele ser VRAM llena, shaders sin precargar o apps en "
                    "segundo plano.",
                    *stutters));
  }

  const std::optional<double> avg10 = number_at(*fps, {"avg10"});
  const std::optional<double> low1 = number_at(*fps, {"low1"});
  // With an average of 120 the 1% low must be under 60 to fire; exactly half stays silent. `now`
  // only has to be present, its value is not used.
  if (avg10 && low1 && number_at(*fps, {"now"}) && *avg10 * kLowBelowHalfAverage > *low1) {
    push_alert(out, "yellow", "El 1% low es menos de la mitad del promedio: frametime inestable.");
  }

  // At 144 Hz the limit is 0.6 * 144 = 86.4, so an average of 80 fires and 90 does not. When the
  // bottleneck is a cap, the low average comes from the cap and is not reported.
  if (refresh_hz && avg10 && *avg10 < kFarBelowRefreshShare * *refresh_hz && who != "cap") {
    push_alert(out, "info",
               fmt::format("Promedias {} FPS en un monitor de {} Hz.", whole(*avg10),
                           base::fmt_number(*refresh_hz)));
  }
}

void network_rules(const Json& s, Json& out) {
  const std::optional<double> gw_loss = number_at(s, {"net", "gw", "loss"});
  const std::optional<double> inet_loss = number_at(s, {"net", "inet", "loss"});
  // Any loss towards the router is red and hides the Internet rule: packets to the Internet cross
  // the router first, so their loss would point at the provider for a local problem.
  if (gw_loss && *gw_loss > 0) {
    push_alert(
        out, "red",
        fmt::format("Pérdida de paquetes hacia tu router ({}%): problema en tu red local (Wi-Fi/cable).",
                    whole(*gw_loss)));
  } else if (inet_loss && *inet_loss > kInternetLossPct) {
    push_alert(
        out, "yellow",
        fmt::format("Pérdida de paquetes hacia Internet ({}%): puede ser tu proveedor.", whole(*inet_loss)));
  }

  const std::optional<double> jitter = number_at(s, {"net", "inet", "jitter"});
  if (jitter && *jitter > kJitterMs) {
    push_alert(out, "yellow",
               fmt::format("Jitter alto ({} ms): ping inestable. ¿Alguien descarga o transmite en tu red?",
                           whole(*jitter)));
  }

  // Judged apart from the losses and the jitter, so a bad local network can raise all three kinds
  // of alert at once.
  const std::optional<double> gw_avg = number_at(s, {"net", "gw", "avg"});
  if (gw_avg && *gw_avg > kRouterPingMs) {
    push_alert(out, "yellow",
               fmt::format("Ping al router de {} ms: en cable debería ser ~1 ms.", whole(*gw_avg)));
  }
}

void server_rules(const Json& s, Json& out) {
  // The details sit in a `server` object inside the snapshot's `server`; when either is missing,
  // all the server rules are skipped.
  const Json* server = base::json_member(base::json_member(s, "server"), "server");
  if (!server) return;
  const std::optional<std::string_view> mode = text_at(*server, {"ping", "mode"});
  const std::optional<double> ping = number_at(*server, {"ping", "avg"});

  // An average of 0 counts as no measurement. The loss rule stands outside this block, so it still
  // runs without a usable average.
  if (ping && *ping != 0) {
    // A ping to the last hop before the server is only near the server's: said so in each text, so
    // that every text has its own English row.
    const bool approx = mode == "hop";
    if (*ping > kServerPingBadMs) {
      push_alert(out, "red",
                 approx
                     ? fmt::format("Ping al servidor de partida de {} ms (aprox.): el servidor está lejos "
                                   "o la ruta es mala.",
                                   whole(*ping))
                     : fmt::format("Ping al servidor de partida de {} ms: el servidor está lejos o la ruta "
                                   "es mala.",
                                   whole(*ping)));
    } else if (*ping > kServerPingHighMs) {
      push_alert(out, "yellow",
                 approx ? fmt::format("Ping al servidor de partida de {} ms (aprox.).", whole(*ping))
                        : fmt::format("Ping al servidor de partida de {} ms.", whole(*ping)));
    }

    const std::optional<double> min_ping = number_at(*server, {"min_ping"});
    // With a minimum of 30 ms the limit is 2.5 * 30 + 25 = 100 ms. The fixed slack matters for
    // near servers: a minimum of 4 ms gives 35 ms instead of 10. Only a direct ping is compared,
    // because a hop's ping is not the server's own. This can fire in addition to the red or yellow
    // alert above.
    if (min_ping && *min_ping != 0 && *ping > kRouteDetourFactor * *min_ping + kRouteDetourSlackMs &&
        mode == "direct") {
      push_alert(
          out, "info",
          fmt::format("El ping ({} ms) es mucho mayor que el mínimo por distancia (~{} ms): la ruta de tu "
                      "proveedor da un rodeo.",
                      whole(*ping), whole(*min_ping)));
    }
  }

  const std::optional<double> loss = number_at(*server, {"ping", "loss"});
  // Loss counts only for a direct ping; replies missing from a hop on the way say nothing certain
  // about the server.
  if (loss && *loss > kServerLossPct && mode == "direct") {
    push_alert(out, "yellow", fmt::format("Pérdida de {}% hacia el servidor de partida.", whole(*loss)));
  }
}

void streaming_rules(const Json& s, Json& out) {
  const Json* apps = base::json_array(base::json_member(base::json_member(s, "streaming"), "apps"));
  // With no streaming app the whole group ends here, including the GPU load and encoder rules
  // after the loop, which matter only while one is present.
  if (!apps || apps->empty()) return;

  for (const Json& app : *apps) {
    const std::string_view name = base::json_text(base::json_member(app, "app")).value_or("");
    // From 15 % up the alert is red, from 8 % to just under 15 % yellow. The CPU and GPU checks
    // are independent, so one app can raise two alerts.
    if (const std::optional<double> cpu = number_at(app, {"cpu"})) {
      if (*cpu >= kStreamCpuX264Pct) {
        push_alert(out, "red",
                   fmt::format("{} usa {}% del CPU: parece que codifica con el procesador (x264). Cambia el "
                               "codificador a NVENC / AMD / QuickSync para liberar CPU al juego.",
                               name, whole(*cpu)));
      } else if (*cpu >= kStreamCpuHighPct) {
        push_alert(
            out, "yellow",
            fmt::format("{} usa {}% del CPU. Revisa filtros, fuentes de navegador y que el codificador sea "
                        "el de la GPU.",
                        name, whole(*cpu)));
      }
    }
    const std::optional<double> gpu = number_at(app, {"gpu"});
    // GPU use is blamed on composing scenes only when the app is not known to be encoding; a
    // missing `encoding` counts as not encoding.
    if (gpu && *gpu >= kStreamGpuPct && !is_true(base::json_member(app, "encoding"))) {
      push_alert(
          out, "yellow",
          fmt::format("{} usa {}% de la GPU para componer escenas: reduce filtros, fuentes animadas o la "
                      "resolución del lienzo.",
                      name, whole(*gpu)));
    }
  }

  // From here the readings are those of the whole GPU, so these two rules fire at most once
  // however many apps are listed.
  const std::optional<double> util = number_at(s, {"gpu", "util"});
  if (util && *util >= kStreamGpuUtilPct) {
    push_alert(
        out, "yellow",
        "GPU al 97 % o más mientras transmites: la app de streaming puede perder cuadros («rendering "
        "lag»). Limita los FPS de VQ un poco por debajo de tu promedio o abre la app de streaming como "
        "administrador.");
  }
  const std::optional<double> nvenc = number_at(s, {"gpu", "nvenc"});
  if (nvenc && *nvenc >= kNvencPct) {
    push_alert(
        out, "yellow",
        fmt::format("Codificador NVENC al {}%: usa un preset más rápido o baja la resolución de salida.",
                    whole(*nvenc)));
  }
}

}  // namespace

// `alerts` must be an array already, as live_alerts makes it. The text is moved in, the level
// copied.
void push_alert(Json& alerts, std::string_view level, std::string text) {
  alerts.push_back(Json{{"level", level}, {"text", std::move(text)}});
}

// The comparison must stay strict: std::stable_sort requires that equal ranks give false both
// ways.
bool alert_order(const Json& a, const Json& b) { return level_rank(a) < level_rank(b); }

std::vector<Json> red_yellow_labels(const Json& rows) {
  std::vector<Json> labels;
  // Anything but an array gives an empty list, so callers need not check whether the rows exist.
  if (!rows.is_array()) return labels;
  for (const Json& row : rows) {
    if (!red_or_yellow(base::json_text(base::json_member(row, "level")))) continue;
    const Json* label = base::json_member(row, "label");
    labels.push_back(label ? *label : Json());
  }
  return labels;
}

// The order of these calls is visible: it decides which of two equally severe alerts comes first,
// the CPU's before the network's, for example.
Json live_alerts(const Json& snapshot, std::optional<double> refresh_hz) {
  Json alerts = Json::array();
  cpu_rules(snapshot, alerts);
  gpu_rules(snapshot, alerts);
  ram_rules(snapshot, alerts);
  frame_rules(snapshot, alerts, refresh_hz);
  network_rules(snapshot, alerts);
  server_rules(snapshot, alerts);
  streaming_rules(snapshot, alerts);
  // Tested before sorting and on emptiness alone, so a single info alert is enough to keep the
  // green one away.
  if (alerts.empty()) push_alert(alerts, "green", std::string(kAllWell));
  // The sort has to be stable to keep rule order within a level: yellow CPU, red RAM, yellow
  // jitter becomes red RAM, yellow CPU, yellow jitter.
  std::stable_sort(alerts.begin(), alerts.end(), alert_order);
  return alerts;
}

}  // namespace vq::engine
