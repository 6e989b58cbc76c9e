/*
 * Checks how one played session is turned into a short verdict: a level, a leading text and up to
 * two further notes. Session and estimate are written as JSON text, run through session_summary
 * and compared whole with the expected JSON, so a changed word or an extra note fails. The second
 * test covers last_session_of, which takes the session at the front of the list and fills in a
 * summary where there is none.
 */
#include "home/session_summary.h"

#include <gtest/gtest.h>

#include "home_fixture.h"

namespace vq::home {
namespace {

using base::Json;
using testing::json;

struct SummaryCase {
  const char* session;
  const char* expected;
  const char* summary;
};

TEST(SessionSummary, WorstNoteLeadsAndTwoMoreFollow) {
  // An average of 100 lies below the low end of 140 and earns the slow note, while 150 lies inside
  // the range and does not. In the 150 case the 1% low of 100 is also more than half the average,
  // so the clock limit stays the only note.
  const char* expected = R"({"low": 140, "high": 175, "mid": 165})";
  const SummaryCase cases[] = {
      {R"({"minutes": 30})", "null",
       R"({"level": "green", "text": "Partida sin problemas: FPS estables, red y temperaturas bien.", "other": []})"},
      {R"({"loss_max": 2, "ping_avg": 120})", "null",
       R"({"level": "red", "text": "Pérdida de paquetes de hasta 2%: problemas de red (cable, Wi-Fi o tu proveedor).",
           "other": ["Ping promedio de 120 ms."]})"},
      // No minutes counts as one, so 20 stutters are 20 a minute.
      {R"({"minutes": 0, "stutters": 20})", "null",
       R"({"level": "yellow", "text": "20 tirones por minuto: graba una captura para ver la causa en el Analizador.",
           "other": []})"},
      // Equal weights keep their order; the fourth note is left out.
      {R"({"jitter_avg": 12.5, "gpu_t_max": 90, "throttle": ["Potencia", 3, "Temp"], "avg_fps": 100, "low1": 40})",
       expected,
       R"({"level": "red", "text": "Temperaturas muy altas: el hardware bajó su velocidad.",
           "other": ["Ping inestable (jitter 12 ms): alguien usa tu red o es Wi-Fi.",
                     "Promediaste 100 FPS; con tu hardware lo normal es 140–175. Algo está frenando la PC: revisa la puntuación en Inicio."]})"},
      {R"({"throttle": ["Potencia", "Temp"], "avg_fps": 150, "low1": 100})", expected,
       R"({"level": "yellow", "text": "La GPU limitó su reloj: Potencia, Temp.", "other": []})"},
      // An estimate without its top is told from its bottom.
      {R"({"avg_fps": 100, "low1": 80})", R"({"low": 140})",
       R"({"level": "yellow", "text": "Promediaste 100 FPS; con tu hardware lo normal es desde 140. Algo está frenando la PC: revisa la puntuación en Inicio.",
           "other": []})"},
      // Without an estimate the average cannot be judged slow, only irregular.
      {R"({"avg_fps": 50, "low1": 10})", "null",
       R"({"level": "yellow", "text": "El 1% low (10) es menos de la mitad del promedio: juego irregular.", "other": []})"},
  };
  for (const SummaryCase& c : cases) {
    // The session text is printed on failure, as it is what tells the rows of the table apart.
    EXPECT_EQ(session_summary(json(c.session), json(c.expected)), json(c.summary)) << c.session;
  }
}

TEST(SessionSummary, NewestSessionGetsASummaryUnlessItHasOne) {
  EXPECT_EQ(last_session_of(Json::array(), Json()), Json());
  // The front session already has a summary, so it must come back unchanged; "b" behind it lacks
  // one and must not be chosen for that.
  const Json own = json(R"([{"id": "a", "summary": {"level": "red"}}, {"id": "b"}])");
  EXPECT_EQ(last_session_of(own, Json()), own[0]);
  const Json plain = last_session_of(json(R"([{"id": "a", "ping_avg": 100}])"), Json());
  EXPECT_EQ(plain["summary"]["text"], "Ping promedio de 100 ms.");
}

}  // namespace
}  // namespace vq::home
