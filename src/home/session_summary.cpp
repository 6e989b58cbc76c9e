/*
 * Turns the figures of one play session into a verdict for the player. Three helpers look at
 * network, machine and frame rate in that order, and each appends a weighted note per problem to
 * one shared list. session_summary sorts the list by weight, takes level and text from the first
 * note and passes on a couple more; an empty list means a green verdict. last_session_of attaches
 * this verdict to the front session of a list when it does not carry one yet.
 */
#include "home/session_summary.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/json_lookup.h"

namespace vq::home {
namespace {

// Loss and the two temperatures count from the limit itself, while ping, jitter and stutters must
// exceed theirs: a loss of exactly 2 is noted, a ping of exactly 90 is not.
constexpr double kLossRedPercent = 2.0;
constexpr double kPingHighMs = 90.0;
constexpr double kJitterHighMs = 10.0;
constexpr double kStuttersPerMinuteHigh = 15.0;
constexpr double kCpuHotC = 95.0;
constexpr double kGpuHotC = 88.0;
constexpr double kSlowShareOfLow = 0.85;
constexpr double kIrregularLowShare = 0.5;
constexpr std::size_t kOtherTexts = 2;

// The weight decides the place in the verdict; the colour matters only for the note that ends up
// first.
struct SessionNote {
  const char* colour;
  int weight;
  std::string text;
};

// Nothing when the session lacks the figure, so most checks stay silent on a measurement that was
// not taken.
std::optional<double> number(const base::Json& session, const char* key) {
  return base::json_double(base::json_member(session, key));
}

std::string throttle_text(const base::Json& list) {
  std::string joined;
  for (const base::Json& item : list) {
    if (!item.is_string()) continue;
    if (!joined.empty()) joined += ", ";
    joined += item.get<std::string>();
  }
  return joined;
}

// Packet loss has the highest weight of all notes, 5, so it leads the verdict whenever it is
// present.
void add_network_notes(const base::Json& s, std::vector<SessionNote>& notes) {
  if (auto loss = number(s, "loss_max"); loss && *loss >= kLossRedPercent) {
    notes.push_back({"red", 5,
                     fmt::format("Pérdida de paquetes de hasta {:.0f}%: problemas de red (cable, Wi-Fi o tu "
                                 "proveedor).",
                                 *loss)});
  }
  if (auto ping = number(s, "ping_avg"); ping && *ping > kPingHighMs) {
    notes.push_back({"yellow", 4, fmt::format("Ping promedio de {:.0f} ms.", *ping)});
  }
  if (auto jitter = number(s, "jitter_avg"); jitter && *jitter > kJitterHighMs) {
    notes.push_back(
        {"yellow", 3,
         fmt::format("Ping inestable (jitter {:.0f} ms): alguien usa tu red o es Wi-Fi.", *jitter)});
  }
}

void add_machine_notes(const base::Json& s, std::vector<SessionNote>& notes) {
  // At least one minute is assumed, which avoids a division by zero and keeps very short sessions
  // from inflating the rate: 10 stutters in half a minute count as 10 per minute, not 20.
  const double minutes = std::max(1.0, number(s, "minutes").value_or(1.0));
  const double per_minute = number(s, "stutters").value_or(0.0) / minutes;
  if (per_minute > kStuttersPerMinuteHigh) {
    notes.push_back(
        {"yellow", 4,
         fmt::format("{:.0f} tirones por minuto: graba una captura para ver la causa en el Analizador.",
                     per_minute)});
  }
  const auto cpu_t = number(s, "cpu_t_max");
  const auto gpu_t = number(s, "gpu_t_max");
  // One sensor at its limit is enough, and both together still give a single note.
  if ((cpu_t && *cpu_t >= kCpuHotC) || (gpu_t && *gpu_t >= kGpuHotC)) {
    notes.push_back({"red", 4, "Temperaturas muy altas: el hardware bajó su velocidad."});
  }
  const base::Json* throttle = base::json_array(base::json_member(s, "throttle"));
  if (throttle && !throttle->empty()) {
    notes.push_back({"yellow", 2, fmt::format("La GPU limitó su reloj: {}.", throttle_text(*throttle))});
  }
}

void add_frame_rate_notes(const base::Json& s, const base::Json& expected, std::vector<SessionNote>& notes) {
  const auto avg = number(s, "avg_fps");
  // A zero average would be the divisor of the 1% low check below.
  if (!avg || *avg == 0.0) return;
  if (expected.is_object()) {
    const base::Json* low_value = base::json_member(expected, "low");
    const base::Json* high_value = base::json_member(expected, "high");
    const auto low = base::json_double(low_value);
    // With an expected low of 100 FPS, an average of 80 is noted and one of 90 is not, since the
    // limit is 85.
    if (low && *avg < kSlowShareOfLow * *low) {
      // A range without its top is told from its bottom.
      notes.push_back(
          {"yellow", 3,
           base::json_double(high_value)
               ? fmt::format("Promediaste {:.0f} FPS; con tu hardware lo normal es {}–{}. Algo está frenando "
                             "la PC: revisa la puntuación en Inicio.",
                             *avg, base::json_compact(*low_value), base::json_compact(*high_value))
               : fmt::format("Promediaste {:.0f} FPS; con tu hardware lo normal es desde {}. Algo está "
                             "frenando la PC: revisa la puntuación en Inicio.",
                             *avg, base::json_compact(*low_value))});
    }
  }
  const double low1 = number(s, "low1").value_or(0.0);
  // The share must be under one half: a 1% low of 50 against an average of 120 is noted, 60 is
  // not.
  if (low1 / *avg < kIrregularLowShare) {
    notes.push_back(
        {"yellow", 3,
         fmt::format("El 1% low ({:.0f}) es menos de la mitad del promedio: juego irregular.", low1)});
  }
}

}  // namespace

base::Json session_summary(const base::Json& session, const base::Json& expected) {
  std::vector<SessionNote> notes;
  add_network_notes(session, notes);
  add_machine_notes(session, notes);
  add_frame_rate_notes(session, expected, notes);
  // The stable sort keeps notes of equal weight in the order they were added. A high ping and a
  // high temperature both weigh 4, so the ping note stays ahead and its yellow becomes the level.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const SessionNote& a, const SessionNote& b) { return a.weight > b.weight; });
  if (notes.empty()) {
    return base::Json{{"level", "green"},
                      {"text", "Partida sin problemas: FPS estables, red y temperaturas bien."},
                      {"other", base::Json::array()}};
  }
  base::Json other = base::Json::array();
  // Starts after the leading note and takes at most two: of four notes, the lightest is dropped.
  for (std::size_t i = 1; i < notes.size() && i <= kOtherTexts; ++i) other.push_back(notes[i].text);
  return base::Json{{"level", notes.front().colour}, {"text", notes.front().text}, {"other", other}};
}

base::Json last_session_of(const base::Json& sessions, const base::Json& expected) {
  if (!sessions.is_array() || sessions.empty()) return base::Json();
  // A copy, so the caller's list keeps its session without the summary.
  base::Json newest = sessions.front();
  if (newest.is_object() && !newest.contains("summary"))
    newest["summary"] = session_summary(newest, expected);
  return newest;
}

}  // namespace vq::home
