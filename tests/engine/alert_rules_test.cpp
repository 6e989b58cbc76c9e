/*
 * Feeds hand-written JSON snapshots to live_alerts and compares the alerts it returns, in order,
 * with the exact Spanish texts a user would read. Most tests go through alerts_of, which parses
 * the snapshot, runs the rules and flattens each alert to one string, so level, wording and order
 * are checked together. The snapshots hold just the sections a rule needs, which also pins that
 * absent sections raise nothing. The last two tests call the helpers alert_order and
 * red_yellow_labels directly. No state is shared between tests.
 */
#include "engine/alert_rules.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <tuple>

#include "base/json_lookup.h"
#include "common/translation.h"

namespace vq::engine {
namespace {

using base::Json;

// Expects well-formed JSON, since the result is dereferenced without a check; a typo in a literal
// shows up here and not as a failed expectation.
Json parse(std::string_view text) { return *base::parse_json(text); }

// The alerts as "level: text" lines, in order.
std::vector<std::string> lines(const Json& alerts) {
  std::vector<std::string> out;
  for (const Json& alert : alerts) {
    // Both fields must be strings. The ": " put between them is what the translation check further
    // down searches for to cut the level off again.
    out.push_back(alert["level"].get<std::string>() + ": " + alert["text"].get<std::string>());
  }
  return out;
}

// The monitor rate is left out by default; the frame tests pass 144 because one of their texts
// quotes it.
std::vector<std::string> alerts_of(std::string_view snapshot, std::optional<double> hz = std::nullopt) {
  return lines(live_alerts(parse(snapshot), hz));
}

// Compares the whole JSON value instead of the flattened lines, so an extra key in the alert would
// fail here and nowhere else. With nothing to report the list is not empty: it holds a single
// green entry.
TEST(LiveAlerts, AQuietTickIsAllWell) {
  EXPECT_EQ(
      live_alerts(
          parse(
              R"j({"cpu": {"temp": 50}, "gpu": {"available": true, "temp": 60}, "fps": {"active": false}})j"),
          144),
      parse(R"j([{"level": "green", "text": "Todo en orden. Sin problemas detectados en este momento."}])j"));
}

// Reds come out first, and within one level the order is CPU, GPU, network. The throttle rows are
// given yellow, info, red, yet the red one is listed among the reds, the yellow one goes last and
// the info one gives no alert. Internet loss of 9% is not reported because the router already
// loses packets, which would explain it.
TEST(LiveAlerts, MostSevereFirstInRuleOrder) {
  EXPECT_EQ(alerts_of(R"j({"cpu": {"temp": 95},
                          "gpu": {"available": true, "throttle": [{"level": "yellow", "label": "Térmico (software)"},
                                                                   {"level": "info", "label": "Límite de potencia"},
                                                                   {"level": "red", "label": "Freno de potencia (PSU)"}]},
                          "net": {"gw": {"loss": 1}, "inet": {"loss": 9}}})j"),
            (std::vector<std::string>{
                "red: CPU a 95 °C: está en su límite térmico y bajará frecuencia. Revisa disipador/pasta.",
                "red: La GPU está limitando reloj: Freno de potencia (PSU).",
                "red: Pérdida de paquetes hacia tu router (1%): problema en tu red local (Wi-Fi/cable).",
                "yellow: La GPU está limitando reloj: Térmico (software).",
            }));
}

// Each case sits on or near a limit, so moving a limit or swapping a strict comparison for an
// inclusive one breaks a row. The number in the text is formatted apart from the judgement: RAM at
// 90 is yellow and at 90.4 is red, though both read 90%. Temperatures keep a real decimal, as in
// 78.5, but 85.0 reads 85. RAM at 82 still counts as fine, and VRAM is judged as used over total.
TEST(LiveAlerts, ThresholdsAndNumberTexts) {
  struct Case {
    std::string_view snapshot;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {R"j({"cpu": {"temp": 85}})j",
       {"yellow: CPU caliente (85 °C). Normal en algunos Ryzen/Intel, pero vigila el flujo de aire."}},
      {R"j({"ram": {"pct": 90}})j", {"yellow: RAM del sistema al 90%."}},
      {R"j({"ram": {"pct": 90.4}})j",
       {"red: RAM del sistema al 90%: cierra navegador y apps en segundo plano."}},
      {R"j({"ram": {"pct": 82}})j", {"green: Todo en orden. Sin problemas detectados en este momento."}},
      {R"j({"gpu": {"available": true, "temp": 78.5}})j", {"yellow: GPU tibia (78.5 °C)."}},
      {R"j({"gpu": {"available": true, "temp": 80}})j", {"yellow: GPU tibia (80 °C)."}},
      {R"j({"gpu": {"available": true, "temp": 85.0}})j",
       {"red: GPU a 85 °C: demasiado caliente. Revisa curva de ventiladores y flujo de aire."}},
      {R"j({"gpu": {"available": true, "vram_used": 93, "vram_total": 100}})j",
       {"yellow: VRAM al 93%. Cerca del límite."}},
      {R"j({"gpu": {"available": true, "vram_used": 96, "vram_total": 100}})j",
       {"red: VRAM al 96%: baja 'Objetivo de uso de VRAM' o calidad de texturas para evitar tirones."}},
      // The card's readings count only while the card is measured.
      {R"j({"gpu": {"available": false, "temp": 99, "vram_used": 99, "vram_total": 100,
                   "throttle": [{"level": "red", "label": "x"}]}})j",
       {"green: Todo en orden. Sin problemas detectados en este momento."}},
  };
  // The snapshot is streamed on failure because the loop gives no other hint of which row broke.
  for (const Case& c : cases) EXPECT_EQ(alerts_of(c.snapshot), c.expected) << c.snapshot;
}

TEST(LiveAlerts, FrameRules) {
  // JSON keeps 12.0 as a floating-point number and 12 as an integer, and the stutter rule answers
  // to the integer alone. The pair pins that difference in kind, not a limit.
  EXPECT_EQ(alerts_of(R"j({"fps": {"active": true, "stutters_min": 12.0}})j"),
            std::vector<std::string>{"green: Todo en orden. Sin problemas detectados en este momento."});
  EXPECT_EQ(
      alerts_of(R"j({"fps": {"active": true, "stutters_min": 12}})j"),
      std::vector<std::string>{"yellow: 12 tirones en el último minuto. Suele ser VRAM llena, shaders sin "
                               "precargar o apps en segundo plano."});

  // An average of 70 on a 144 Hz monitor passes without remark while the bottleneck is a frame
  // cap; the next case, limited by the CPU, does get the monitor line.
  EXPECT_EQ(alerts_of(R"j({"fps": {"active": true, "avg10": 70, "bottleneck": {"who": "cap"}}})j", 144),
            std::vector<std::string>{"green: Todo en orden. Sin problemas detectados en este momento."});
  // The 1% low of 30 is under half the average (70.4 / 2 = 35.2), so the unstable frametime line
  // appears. The average is rounded to 70 in the text, and the info line follows the three
  // yellows.
  EXPECT_EQ(
      alerts_of(R"j({"fps": {"active": true, "avg10": 70.4, "low1": 30, "now": 71,
                                  "bottleneck": {"who": "cpu"},
                                  "present_mode": {"level": "yellow", "label": "Composed: Flip"}}})j",
                144),
      (std::vector<std::string>{
          "yellow: Limita el procesador: la GPU espera al CPU. Revisa RendererWorkerCount, cierra apps en "
          "segundo plano y usa Reflex «Activado + Boost».",
          "yellow: Modo de presentación 'Composed: Flip': el escritorio compone el juego y suma latencia. "
          "Usa Pantalla completa exclusiva.",
          "yellow: El 1% low es menos de la mitad del promedio: frametime inestable.",
          "info: Promedias 70 FPS en un monitor de 144 Hz.",
      }));
  // A capture that is not running raises nothing, whatever its numbers.
  EXPECT_EQ(alerts_of(R"j({"fps": {"active": false, "stutters_min": 50, "bottleneck": {"who": "cpu"}}})j"),
            std::vector<std::string>{"green: Todo en orden. Sin problemas detectados en este momento."});
}

TEST(LiveAlerts, NetworkAndServerRules) {
  // With router loss at 0 the Internet loss is judged on its own, unlike the earlier case where
  // router loss hid it. All three alerts are yellow, so their order here is purely the order of
  // the rules.
  EXPECT_EQ(alerts_of(R"j({"net": {"gw": {"loss": 0, "avg": 7}, "inet": {"loss": 3, "jitter": 16}}})j"),
            (std::vector<std::string>{
                "yellow: Pérdida de paquetes hacia Internet (3%): puede ser tu proveedor.",
                "yellow: Jitter alto (16 ms): ping inestable. ¿Alguien descarga o transmite en tu red?",
                "yellow: Ping al router de 7 ms: en cable debería ser ~1 ms.",
            }));
  // A direct ping allows all three judgements: 130 ms is red, 4% loss is yellow, and 130 against a
  // minimum of 30 adds the detour line as info, placed last by its level.
  EXPECT_EQ(
      alerts_of(
          R"j({"server": {"server": {"ping": {"avg": 130, "mode": "direct", "loss": 4}, "min_ping": 30}}})j"),
      (std::vector<std::string>{
          "red: Ping al servidor de partida de 130 ms: el servidor está lejos o la ruta es mala.",
          "yellow: Pérdida de 4% hacia el servidor de partida.",
          "info: El ping (130 ms) es mucho mayor que el mínimo por distancia (~30 ms): la ruta de tu "
          "proveedor da un rodeo.",
      }));
  // An estimated ping says so and never judges the route or the loss.
  EXPECT_EQ(
      alerts_of(
          R"j({"server": {"server": {"ping": {"avg": 95, "mode": "hop", "loss": 9}, "min_ping": 10}}})j"),
      std::vector<std::string>{"yellow: Ping al servidor de partida de 95 ms (aprox.)."});
  // Each server-ping text, estimated or not, reads wholly in English.
  for (const auto& [mode, avg, english] : std::vector<std::tuple<std::string, int, std::string>>{
           {"hop", 95, "Match server ping of 95 ms (approx.)."},
           {"direct", 95, "Match server ping of 95 ms."},
           {"hop", 140,
            "Match server ping of 140 ms (approx.): the server is far away or the route is poor."},
           {"direct", 140, "Match server ping of 140 ms: the server is far away or the route is poor."}}) {
    // In a format string doubled braces stand for one literal brace, so only the two single pairs
    // are filled in. The snapshot has no min_ping and no loss, which leaves the ping alert as the
    // one under test.
    const std::vector<std::string> alerts = alerts_of(fmt::format(
        R"j({{"server": {{"server": {{"ping": {{"avg": {}, "mode": "{}", "loss": 0}}}}}}}})j", avg, mode));
    // Must stop the test, not just record a failure, because the next line reads the first
    // element.
    ASSERT_FALSE(alerts.empty()) << mode << " " << avg;
    // find returns the first ": ", the one added after the level, and + 2 skips it. A later colon,
    // as in the 140 ms texts, therefore stays in the string that is translated.
    EXPECT_EQ(common::translate_text(alerts[0].substr(alerts[0].find(": ") + 2)), english);
  }
  // No ping yet: only the loss is judged.
  EXPECT_EQ(
      alerts_of(
          R"j({"server": {"server": {"ping": {"avg": 0, "mode": "direct", "loss": 5}, "min_ping": 10}}})j"),
      std::vector<std::string>{"yellow: Pérdida de 5% hacia el servidor de partida."});
}

TEST(LiveAlerts, StreamingRulesOnePerApp) {
  // The first app is encoding, so its 16% GPU use raises nothing, while the second, not encoding,
  // is told about 15%. CPU use of 20 is already red and 20.4 is shown as 20%; 9 is yellow. The
  // third app has a number for a name, which becomes an empty name, hence the two spaces in its
  // expected text.
  EXPECT_EQ(
      alerts_of(R"j({"gpu": {"available": true, "util": 98, "nvenc": 90},
                          "streaming": {"apps": [{"app": "OBS Studio", "cpu": 20, "gpu": 16, "encoding": true},
                                                 {"app": "Streamlabs", "cpu": 20.4, "gpu": 15, "encoding": false},
                                                 {"app": 5, "cpu": 9}]}})j"),
      (std::vector<std::string>{
          "red: OBS Studio usa 20% del CPU: parece que codifica con el procesador (x264). Cambia el "
          "codificador a NVENC / AMD / QuickSync para liberar CPU al juego.",
          "red: Streamlabs usa 20% del CPU: parece que codifica con el procesador (x264). Cambia el "
          "codificador a NVENC / AMD / QuickSync para liberar CPU al juego.",
          "yellow: Streamlabs usa 15% de la GPU para componer escenas: reduce filtros, fuentes animadas o la "
          "resolución del lienzo.",
          "yellow:  usa 9% del CPU. Revisa filtros, fuentes de navegador y que el codificador sea el de la "
          "GPU.",
          "yellow: GPU al 97 % o más mientras transmites: la app de streaming puede perder cuadros "
          "(«rendering "
          "lag»). Limita los FPS de VQ un poco por debajo de tu promedio o abre la app de streaming como "
          "administrador.",
          "yellow: Codificador NVENC al 90%: usa un preset más rápido o baja la resolución de salida.",
      }));
}

// The function works as a "goes before" comparator. Two equal levels must give false both ways, as
// the standard sorting algorithms require. An unknown level goes after info, and it gains no place
// over an alert that has no level at all.
TEST(AlertOrder, RanksKnownLevelsBeforeOthers) {
  const Json red{{"level", "red"}}, info{{"level", "info"}}, odd{{"level", "purple"}}, none{{"text", "x"}};
  EXPECT_TRUE(alert_order(red, info));
  EXPECT_FALSE(alert_order(info, red));
  EXPECT_TRUE(alert_order(info, odd));
  EXPECT_FALSE(alert_order(odd, none));
  EXPECT_FALSE(alert_order(red, red));
}

TEST(RedYellowLabels, KeepsTheLabelsOfRedAndYellowRows) {
  // The rows mix good and odd data: a level that is a number is skipped, while a red or yellow row
  // is kept even if its label is missing or not text.
  const Json rows = parse(R"j([{"level": "red", "label": "a"}, {"level": "info", "label": "b"},
                              {"level": "yellow"}, {"level": 1, "label": "c"}, {"level": "yellow", "label": 2}])j");
  // Labels stay JSON values and are not turned into strings, so a missing one becomes null and 2
  // stays a number. The result keeps the order of the rows.
  EXPECT_EQ(red_yellow_labels(rows), (std::vector<Json>{"a", nullptr, 2}));
  // Input that is not a list gives an empty result instead of an error.
  EXPECT_TRUE(red_yellow_labels(Json("x")).empty());
}

}  // namespace
}  // namespace vq::engine
