/*
 * Rates a traced route and words the verdict in Spanish. route_analysis picks the base ping, names
 * each hop's network and smooths the round-trip times; from these it finds jumps, lasting loss and
 * a detour, then the level, then one piece of advice. The order matters: jumps copy the hop's kind
 * and use the smoothed times, and the advice relies on what the level has already ruled out. Hops
 * are changed in place, and the working list points into that array, so its elements must stay
 * where they are.
 */
#include "network/route_rating.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <vector>

#include "base/json_lookup.h"
#include "base/rounding.h"
#include "base/saturate.h"

namespace vq::network {
namespace {

constexpr double kEarthDiameterKm = 12742;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// The expected ping is this base plus the distance share: 1000 km gives 8 + 15 = 23 ms, so a ping
// above 35 ms is yellow and one above 58 ms red.
constexpr double kExpectedBaseMs = 8;
constexpr double kMsPer100Km = 1.5;
constexpr double kJumpMs = 10;
constexpr double kLossyHopPct = 34;
constexpr double kSlowHomeMs = 4;
constexpr double kDetourFactor = 1.4;
constexpr double kDetourSlackKm = 400;
constexpr double kRedExcessMs = 35;
constexpr double kYellowExcessMs = 12;
constexpr double kRedLossPct = 3;
constexpr double kYellowLossPct = 1;
constexpr double kRedJitterMs = 10;
constexpr double kYellowJitterMs = 5;
constexpr std::int64_t kAccessHopLimit = 4;

constexpr std::string_view kNoData =
    "Ni el servidor ni los routers del camino respondieron al ping: no se puede evaluar la ruta.";
// Texts with placeholders that pass through fmt::runtime are checked only when used: a placeholder
// that does not fit its argument throws then instead of failing the build.
constexpr std::string_view kSlowHome =
    "Tu propia red ya tarda {:.0f} ms en llegar al router (lo normal es 1–2 ms). Suele ser el Wi-Fi: usa "
    "cable, o "
    "acerca la PC al router y evita la banda de 2.4 GHz.";
constexpr std::string_view kHomeJump =
    "El retraso empieza dentro de tu casa (router o Wi-Fi). Usa cable y reinicia el router.";
constexpr std::string_view kServerJump =
    "El retraso está ya en la red del servidor de la partida: no depende de tu conexión.";
constexpr std::string_view kAccessJump =
    "El retraso aparece en la conexión de tu proveedor hacia tu casa (los primeros saltos). Cualquier ruta "
    "pasa "
    "por ahí, así que un optimizador de rutas no lo arregla: repórtalo a tu proveedor o prueba otro "
    "plan/tecnología (fibra).";
constexpr std::string_view kOtherPath =
    "Ese tramo no lo controla tu PC: una ruta alternativa (servicios tipo ExitLag o un túnel a un servidor "
    "cercano al del juego) sí puede bajar el ping o la pérdida.";
constexpr std::string_view kLossyPath =
    "Hay pérdida de paquetes desde el salto {} hasta el servidor. Una ruta alternativa (tipo ExitLag) puede "
    "ayudar si se repite en varias partidas.";
constexpr std::string_view kDirectRoute = "Ruta directa y estable: no necesitas un optimizador de rutas.";
constexpr std::string_view kUnclear =
    "La latencia es algo alta para la distancia, pero no se ve un tramo claro donde aparezca. Revisa si se "
    "repite en otras partidas.";

struct NetworkName {
  std::string_view kind;
  std::string_view name;
};
constexpr std::array kNetworkNames{
    NetworkName{"isp", "tu proveedor"},
    NetworkName{"dest", "la red del servidor"},
    NetworkName{"local", "tu red"},
    NetworkName{"transit", "una red intermedia"},
};

std::optional<std::string_view> network_name(std::string_view kind) {
  for (const NetworkName& entry : kNetworkNames) {
    if (entry.kind == kind) return entry.name;
  }
  return std::nullopt;
}

double tenth(double value) { return base::round_half_away(value * 10) / 10; }

std::optional<double> number(const base::Json& object, std::string_view key) {
  return base::json_double(base::json_member(object, key));
}

std::string text_of(const base::Json* value) {
  const std::optional<std::string_view> text = base::json_text(value);
  return text ? std::string(*text) : std::string();
}

base::Json copy_of(const base::Json& object, std::string_view key) {
  const base::Json* value = base::json_member(object, key);
  return value ? *value : base::Json();
}

bool located(const base::Json* place) { return place && number(*place, "lat") && number(*place, "lon"); }

// Carries the same keys as the rating built at the end of route_analysis; keep the two in step, so
// that a reader finds each key in both.
base::Json no_data() {
  base::Json rating = base::Json::object();
  rating["level"] = "gray";
  rating["label"] = "Sin datos";
  rating["excess"] = nullptr;
  rating["expected"] = nullptr;
  rating["base"] = nullptr;
  rating["where"] = nullptr;
  rating["advice"] = std::string(kNoData);
  rating["optimizer"] = nullptr;
  rating["jumps"] = base::Json::array();
  rating["detour"] = nullptr;
  rating["local_ms"] = nullptr;
  rating["lossy_from"] = nullptr;
  return rating;
}

// A private address settles the kind first, then the AS decides. The server's AS is compared
// before the own one, so a hop counts as dest when both ends share a network. An empty AS on
// either side matches nothing, because hops without one have already become "?".
void assign_kinds(base::Json& hops, const std::optional<base::Json>& own_geo, const base::Json& server_geo) {
  const std::string own_as = own_geo ? as_number(text_of(base::json_member(*own_geo, "org"))) : std::string();
  const std::string server_as = as_number(text_of(base::json_member(server_geo, "org")));
  for (base::Json& hop : hops) {
    std::string kind;
    if (base::json_bool(base::json_member(hop, "private")) == true) {
      kind = "local";
    } else {
      const std::string hop_as = as_number(text_of(base::json_member(hop, "org")));
      if (hop_as.empty())
        kind = "?";
      else if (hop_as == server_as)
        kind = "dest";
      else if (hop_as == own_as)
        kind = "isp";
      else
        kind = "transit";
    }
    hop["kind"] = kind;
  }
  // Silent and unlocated hops before the first foreign network still belong to the provider.
  for (base::Json& hop : hops) {
    const std::string& kind = hop["kind"].get_ref<const std::string&>();
    if (kind == "dest" || kind == "transit") break;
    // For local, ?, isp, ?, transit, ? the first two unknowns become isp and the last stays. The
    // reference kind points at the string replaced here, so it must not be read afterwards.
    if (kind == "?") hop["kind"] = "isp";
  }
}

// hop points into the caller's array. eff is the smallest rtt from this hop to the end of the
// route; route_analysis fills it in before find_jumps reads it.
struct Answered {
  base::Json* hop;
  double rtt;
  double eff = 0;
};

base::Json jump_record(const base::Json& earlier, const base::Json& later, double rise) {
  base::Json jump = base::Json::object();
  jump["n"] = copy_of(later, "n");
  jump["ip"] = copy_of(later, "ip");
  jump["ms"] = base::json_number(tenth(rise));
  jump["from"] = copy_of(earlier, "n");
  jump["kind"] = copy_of(later, "kind");
  jump["prev_kind"] = copy_of(earlier, "kind");
  jump["org"] = copy_of(later, "org");
  jump["city"] = copy_of(later, "city");
  jump["prev_org"] = copy_of(earlier, "org");
  jump["prev_city"] = copy_of(earlier, "city");
  return jump;
}

// Compares neighbours in the answered list, so silent hops are skipped and the two hop numbers may
// lie more than one apart. Where both ends are located, distance excuses 1.5 ms per 100 km: over
// 1000 km a rise of 20 ms leaves 5 and is no jump, while 25 leaves 10 and is one. The record keeps
// the full 25.
base::Json find_jumps(const std::vector<Answered>& answered) {
  base::Json jumps = base::Json::array();
  for (std::size_t i = 1; i < answered.size(); ++i) {
    const base::Json& a = *answered[i - 1].hop;
    const base::Json& b = *answered[i].hop;
    const double rise = answered[i].eff - answered[i - 1].eff;
    double allowance = 0;
    if (located(&a) && located(&b)) {
      allowance =
          great_circle_km(*number(a, "lat"), *number(a, "lon"), *number(b, "lat"), *number(b, "lon")) *
          kMsPer100Km / 100;
    }
    if (rise - allowance >= kJumpMs) jumps.push_back(jump_record(a, b, rise));
  }
  return jumps;
}

// Finds the first hop from which each later answered hop also loses at least 34 percent. Losses of
// 0, 50, 0, 40, 40 point to the fourth hop: the 50 does not carry on, as with a router that merely
// skips some replies. The last hop alone cannot be a start, since nothing after it confirms the
// loss.
base::Json lossy_start(const std::vector<Answered>& answered) {
  for (std::size_t i = 0; i + 1 < answered.size(); ++i) {
    if (number(*answered[i].hop, "loss").value_or(0) < kLossyHopPct) continue;
    bool persists = true;
    for (std::size_t k = i + 1; k < answered.size() && persists; ++k) {
      const std::optional<double> loss = number(*answered[k].hop, "loss");
      // A later hop without a loss figure breaks the run, whereas a candidate start without one
      // counts as 0.
      persists = loss && *loss >= kLossyHopPct;
    }
    if (persists) return copy_of(*answered[i].hop, "n");
  }
  return base::Json();
}

// Measures own place to hop to server for each located public hop and keeps the longest, the later
// hop on a tie. At a distance of 1000 km the limit is 1800 km, so a path of 2500 km is a detour
// with 1500 extra. The fixed slack keeps short routes from being flagged for small differences.
base::Json find_detour(const base::Json& hops, const std::optional<base::Json>& own_geo,
                       const base::Json& server_geo, const std::optional<double>& distance) {
  if (!own_geo || !located(&*own_geo) || !located(&server_geo) || !distance || *distance <= 0 || hops.empty())
    return base::Json();
  const double lat1 = *number(*own_geo, "lat");
  const double lon1 = *number(*own_geo, "lon");
  const double lat2 = *number(server_geo, "lat");
  const double lon2 = *number(server_geo, "lon");
  const base::Json* widest = nullptr;
  double longest = 0;
  for (const base::Json& hop : hops) {
    if (!located(&hop) || base::json_bool(base::json_member(hop, "private")) == true) continue;
    const double path = geo_distance_km(lat1, lon1, lat2, lon2, hop);
    if (!widest || path >= longest) {
      widest = &hop;
      longest = path;
    }
  }
  if (!widest || longest <= *distance * kDetourFactor + kDetourSlackKm) return base::Json();
  base::Json detour = base::Json::object();
  detour["city"] = copy_of(*widest, "city");
  detour["cc"] = copy_of(*widest, "cc");
  detour["extra_km"] = base::json_number(base::round_half_away(longest - *distance));
  detour["n"] = copy_of(*widest, "n");
  return detour;
}

// Equal kinds at both ends read as a delay inside one network, different kinds as a crossing
// between two. A kind of "?" has no entry in the name table, hence the fallback words.
std::string place_sentence(const base::Json& jump) {
  const std::string kind = text_of(base::json_member(jump, "kind"));
  const std::string prev_kind = text_of(base::json_member(jump, "prev_kind"));
  const std::string from = base::json_compact(copy_of(jump, "from"));
  const std::string to = base::json_compact(copy_of(jump, "n"));
  const double ms = base::json_double(base::json_member(jump, "ms")).value_or(0);
  const std::string label = hop_place_label(copy_of(jump, "org"), copy_of(jump, "city"));
  std::string inner;
  if (kind == prev_kind) {
    const std::string tail = label.empty() ? std::string() : ", " + label;
    inner = fmt::format("dentro de {} (saltos {}→{}, +{:.0f} ms{})", network_name(kind).value_or("la ruta"),
                        from, to, ms, tail);
  } else {
    const std::string prev_label = hop_place_label(copy_of(jump, "prev_org"), copy_of(jump, "prev_city"));
    const std::string tail =
        prev_label.empty() && label.empty() ? std::string() : fmt::format(": {} → {}", prev_label, label);
    inner = fmt::format("al pasar de {} a {} (saltos {}→{}, +{:.0f} ms{})",
                        network_name(prev_kind).value_or("un router"), network_name(kind).value_or("otro"),
                        from, to, ms, tail);
  }
  return fmt::format("El retraso aparece {}. ", inner);
}

struct Advice {
  base::Json where;
  base::Json optimizer;
  std::string text;
};

// The first matching case wins, so the order is the priority: causes another route cannot cure
// come before those it may. A provider jump counts as access only up to hop 4 and after a provider
// or home hop; one at hop 7 falls through to the route case. Green ends at the direct-route text,
// because lasting loss and a slow home exclude green and the caller then passes neither jump nor
// detour. A null optimizer means undecided.
Advice choose_advice(const std::string& level, const base::Json* worst, const base::Json& detour,
                     const base::Json& local_ms, bool slow_home, const base::Json& lossy_from) {
  const std::string kind = worst ? text_of(base::json_member(*worst, "kind")) : std::string();
  if (slow_home) return {"local", false, fmt::format(fmt::runtime(kSlowHome), local_ms.get<double>())};
  if (worst && kind == "local") return {"local", false, std::string(kHomeJump)};
  if (worst && kind == "dest") return {"servidor", false, std::string(kServerJump)};
  if (worst && kind == "isp") {
    const std::string prev = text_of(base::json_member(*worst, "prev_kind"));
    const std::optional<std::int64_t> n = base::json_int(base::json_member(*worst, "n"));
    if ((prev == "isp" || prev == "local") && n && *n <= kAccessHopLimit)
      return {"acceso", false, std::string(kAccessJump)};
  }
  if (worst || !detour.is_null()) {
    std::string text;
    if (worst) text += place_sentence(*worst);
    // The city may be null; the sentence is then dropped, but the route advice still stands.
    if (!detour.is_null() && detour["city"].is_string()) {
      text +=
          fmt::format("La ruta parece pasar por {} (≈{} km de rodeo). ", detour["city"].get<std::string>(),
                      grouped_thousands(detour["extra_km"].get<double>()));
    }
    return {"ruta", true, text + std::string(kOtherPath)};
  }
  if (!lossy_from.is_null())
    return {"ruta", true, fmt::format(fmt::runtime(kLossyPath), base::json_compact(lossy_from))};
  if (level == "green") return {base::Json(), false, std::string(kDirectRoute)};
  return {base::Json(), base::Json(), std::string(kUnclear)};
}

// Without a distance the ping cannot be judged, so the level starts green and only loss, jitter
// and the home network can worsen it. At 1000 km a ping of 40 ms is 17 over the expected 23, so
// yellow; jitter of 10 turns that red. The milder reasons raise green only, so they cannot soften
// a red.
std::string rated_level(double base_ms, const RouteFigures& figures, double expected, bool lossy,
                        bool slow_home) {
  const double loss = figures.loss_pct.value_or(0);
  const double jitter = figures.jitter_ms.value_or(0);
  std::string level = "green";
  if (figures.distance_km) {
    const double excess = base_ms - expected;
    if (excess > kRedExcessMs)
      level = "red";
    else if (excess > kYellowExcessMs)
      level = "yellow";
  }
  if (lossy || loss >= kRedLossPct || jitter >= kRedJitterMs) return "red";
  if ((loss >= kYellowLossPct || jitter >= kYellowJitterMs || slow_home) && level == "green") return "yellow";
  return level;
}

std::string label_of(const std::string& level) {
  if (level == "red") return "Mala";
  if (level == "yellow") return "Regular";
  return "Buena";
}

}  // namespace

std::string grouped_thousands(double value) {
  const std::int64_t whole = base::saturate_to_i64(value);
  // The magnitude in unsigned arithmetic, where the most negative number has one too.
  const std::uint64_t magnitude =
      whole < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole);
  const std::string digits = std::to_string(magnitude);
  std::string out = whole < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits remains: 1234567 gets one before index 1 and
    // one before index 4. The test on i keeps 123456 from starting with a comma.
    if (i != 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

// The haversine formula; using the diameter already covers its factor of two. A quarter of the
// equator gives h = 0.5 and about 10,008 km. The squared sine makes longitudes 179 and -179 come
// out two degrees apart, so the date line needs no special case.
double great_circle_km(double lat1, double lon1, double lat2, double lon2) {
  const double p1 = lat1 * kRadiansPerDegree;
  const double p2 = lat2 * kRadiansPerDegree;
  const double dlat = p2 - p1;
  const double dlon = (lon2 - lon1) * kRadiansPerDegree;
  const double h =
      std::pow(std::sin(dlat / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin(dlon / 2), 2);
  return kEarthDiameterKm * std::asin(std::sqrt(h));
}

// A missing coordinate counts as 0, which would bend the path through the equator or the zero
// meridian, so find_detour checks that the hop is located first.
double geo_distance_km(double lat1, double lon1, double lat2, double lon2, const base::Json& via) {
  const double lat = number(via, "lat").value_or(0);
  const double lon = number(via, "lon").value_or(0);
  return great_circle_km(lat1, lon1, lat, lon) + great_circle_km(lat, lon, lat2, lon2);
}

// "AS64500 Example Net" gives "AS64500". Text without the prefix comes back whole, so assign_kinds
// can still match two equal names.
std::string as_number(std::string_view org) {
  if (org.size() > 1 && org.starts_with("AS")) return std::string(org.substr(0, org.find(' ')));
  return std::string(org);
}

std::string as_org_name(std::string_view org) {
  const std::size_t blank = org.find(' ');
  if (org.starts_with("AS") && blank != std::string_view::npos) return std::string(org.substr(blank + 1));
  return std::string(org);
}

std::string hop_place_label(const base::Json& org, const base::Json& city) {
  const std::string name = org.is_string() ? as_org_name(org.get_ref<const std::string&>()) : std::string();
  const std::string town = city.is_string() ? city.get<std::string>() : std::string();
  if (name.empty()) return town;
  if (town.empty()) return name;
  return name + " · " + town;
}

base::Json route_analysis(base::Json& hops, const std::optional<base::Json>& own_geo,
                          const base::Json& server_geo, const RouteFigures& figures) {
  if (!hops.is_array()) hops = base::Json::array();
  std::vector<Answered> answered;
  for (base::Json& hop : hops) {
    if (const std::optional<double> rtt = number(hop, "rtt")) answered.push_back({&hop, *rtt});
  }
  double base_ms = 0;
  // The measured ping is preferred. Otherwise the last answered hop stands in for the server,
  // unless it is private, as the trace then shows nothing beyond the home network. Both early
  // returns come before the hops gain kind or eff.
  if (figures.min_ping_ms) {
    base_ms = *figures.min_ping_ms;
  } else {
    if (answered.empty()) return no_data();
    if (base::json_bool(base::json_member(*answered.back().hop, "private")) == true) return no_data();
    base_ms = answered.back().rtt;
  }
  const double expected = figures.distance_km.value_or(0) / 100 * kMsPer100Km + kExpectedBaseMs;

  assign_kinds(hops, own_geo, server_geo);
  // Walks backwards, so each hop gets the lowest time seen from it to the end: 5, 40, 12, 30
  // becomes 5, 12, 12, 30. A router slow only in its own replies thus makes no jump, and the
  // values never fall along the route.
  double floor = INFINITY;
  for (auto it = answered.rbegin(); it != answered.rend(); ++it) {
    floor = std::min(floor, it->rtt);
    it->eff = floor;
    (*it->hop)["eff"] = base::json_number(tenth(floor));
  }
  base::Json jumps = find_jumps(answered);
  const base::Json lossy_from = lossy_start(answered);
  base::Json local_ms;
  for (const Answered& entry : answered) {
    if ((*entry.hop)["kind"] == "local") {
      local_ms = (*entry.hop)["rtt"];
      break;
    }
  }
  const bool slow_home = local_ms.is_number() && local_ms.get<double>() >= kSlowHomeMs;
  base::Json detour = find_detour(hops, own_geo, server_geo, figures.distance_km);

  const std::string level = rated_level(base_ms, figures, expected, !lossy_from.is_null(), slow_home);
  const base::Json* worst = nullptr;
  // Green drops the detour and picks no worst jump, but the jumps found are still listed in the
  // rating.
  if (level == "green") {
    detour = nullptr;
  } else {
    for (const base::Json& jump : jumps) {
      // On a tie the later jump wins. worst points into jumps, so jumps may be moved into the
      // rating only after the advice has been chosen.
      if (!worst || jump["ms"].get<double>() >= (*worst)["ms"].get<double>()) worst = &jump;
    }
  }
  const Advice advice = choose_advice(level, worst, detour, local_ms, slow_home, lossy_from);

  base::Json rating = base::Json::object();
  rating["level"] = level;
  rating["label"] = label_of(level);
  rating["excess"] = figures.distance_km ? base::json_number(tenth(base_ms - expected)) : base::Json();
  rating["expected"] = figures.distance_km ? base::json_number(tenth(expected)) : base::Json();
  rating["base"] = base::json_number(tenth(base_ms));
  rating["where"] = advice.where;
  rating["advice"] = advice.text;
  rating["optimizer"] = advice.optimizer;
  rating["jumps"] = std::move(jumps);
  rating["detour"] = std::move(detour);
  rating["local_ms"] = local_ms;
  rating["lossy_from"] = lossy_from;
  return rating;
}

}  // namespace vq::network
