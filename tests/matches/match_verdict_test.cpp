/*
 * Checks match_verdict(), which compares one match with an earlier one and returns coloured lines,
 * a verdict word, a confidence word and a note on the maps. The first argument is the match being
 * judged, the second the earlier one, the third the list of settings changed between them. The
 * lines and the verdict are largely separate: a single line, even a red one, leaves the verdict at
 * parecida in these cases, and it takes two or more measures pointing the same way to move it. The
 * texts are compared word for word, since the player reads them as they are.
 */
#include "matches/match_verdict.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace vq::matches {
namespace {

using base::Json;

// Joins level and text of each line in one string, so a single comparison checks colour, wording,
// number and order of the lines.
std::vector<std::string> lines_of(const Json& verdict) {
  std::vector<std::string> out;
  for (const Json& line : verdict["lines"])
    out.push_back(fmt::format("{}: {}", line["lvl"].get<std::string>(), line["text"].get<std::string>()));
  return out;
}

TEST(MatchVerdict, RulesAndTheirLines) {
  // In each case a is the judged match and b the earlier one. An empty list of lines means that
  // the lines are not checked, only the verdict.
  struct Case {
    Json a;
    Json b;
    std::vector<std::string> lines;
    std::string verdict;
  };
  // The line that appears when nothing stands out. It can follow an info line, as in the case with
  // only the FPS average, but the cases with a green, yellow or red line do not have it.
  const std::string quiet =
      "info: Muy parecida a la anterior: las diferencias están dentro de lo normal entre partidas.";
  // Worked numbers: 84 against 80 is +5 % and already earns a line, while an earlier low1 of 0
  // gives no percentage, so that case stays quiet. 86.4 and 73.6 are 8 % above and below 80, and
  // with a CPU change of 10 points they give the joint CPU line in place of the plain one. A
  // sat_avg of 3 adds the sentence on busy threads, and 1.5 does not. Hitches of 0.3 against 0.1
  // count, but 1.0 against 0.9 does not. A loss of 1.25 is printed as 1.2, since the exact tie
  // goes to the even digit.
  const Case cases[] = {
      {{{"low1", 84}},
       {{"low1", 80}},
       {"green: Tu 1% low subió 5 % (84 contra 80): los momentos más lentos fueron menos lentos."},
       "parecida"},
      {{{"low1", 84}, {"cpu_avg", 10}}, {{"low1", 0}, {"cpu_avg", 40}}, {quiet}, "parecida"},
      {{{"low1", 86.4}, {"cpu_avg", 50}},
       {{"low1", 80}, {"cpu_avg", 40}},
       {"green: Usaste más CPU (50 % contra 40 %) y tu 1% low subió (86 contra 80). Más uso de CPU aquí es "
        "bueno: el "
        "juego repartió el trabajo en más hilos y los cuadros salieron más parejos."},
       "parecida"},
      {{{"low1", 73.6}, {"cpu_avg", 30}, {"sat_avg", 1.5}},
       {{"low1", 80}, {"cpu_avg", 40}},
       {"red: Usaste menos CPU (30 % contra 40 %), pero tu 1% low bajó (74 contra 80). Menos CPU no es "
        "mejor: al juego "
        "le faltó procesador para preparar los cuadros a tiempo."},
       "parecida"},
      {{{"low1", 73.6}, {"cpu_avg", 30}, {"sat_avg", 3}},
       {{"low1", 80}, {"cpu_avg", 40}},
       {"red: Usaste menos CPU (30 % contra 40 %), pero tu 1% low bajó (74 contra 80). Menos CPU no es "
        "mejor: al juego "
        "le faltó procesador para preparar los cuadros a tiempo. En promedio 3 hilos estuvieron arriba de 85 "
        "%: el uso "
        "total se ve bajo porque el resto de los hilos casi no trabajó."},
       "parecida"},
      {{{"hitch_min", 0.3}, {"hitch", 9}},
       {{"hitch_min", 0.1}},
       {"red: Más tirones notorios: 0.3 por minuto contra 0.1 (9 en toda la partida)."},
       "parecida"},
      {{{"hitch_min", 1.0}, {"stut_min", 2.0}}, {{"hitch_min", 0.9}, {"stut_min", 1.6}}, {quiet}, "parecida"},
      {{{"fps_avg", 150}},
       {{"fps_avg", 140}},
       {"info: FPS promedio 150 contra 140 (+7 %). Ojo: el promedio cambia mucho con el mapa y la zona; 1% "
        "low, "
        "estabilidad y tirones dicen más.",
        quiet},
       "parecida"},
      {{{"low1", 90}, {"stab", 70}, {"stut_min", 1.0}},
       {{"low1", 80}, {"stab", 60}, {"stut_min", 3.0}},
       {},
       "mejor"},
      {{{"low1", 90}, {"stab", 70}}, {{"low1", 80}, {"stab", 60}}, {}, "mejor"},
      {{{"low1", 70}, {"stab", 50}}, {{"low1", 80}, {"stab", 60}}, {}, "peor"},
      {{{"cpu_lim", 45}},
       {},
       {"yellow: El procesador limitó 45 % del tiempo: ahí más hilos de render o cerrar apps en "
        "segundo plano pueden ayudar."},
       "parecida"},
      {{{"ping", 50}, {"city", "Madrid"}, {"loss", 1.25}},
       {{"ping", 30}, {"city", "París"}},
       {"info: Tu ping subió: 50 ms contra 30 ms (otro servidor).",
        "red: Perdiste 1.2 % de paquetes en esta partida: eso se siente como tirones de red aunque los FPS "
        "estén bien."},
       "parecida"},
  };
  for (const Case& c : cases) {
    const Json verdict = match_verdict(c.a, c.b, Json::array());
    // Cases that are about the score alone would otherwise have to repeat texts that other cases
    // already check.
    if (!c.lines.empty()) {
      EXPECT_EQ(lines_of(verdict), c.lines) << base::json_compact(c.a);
    }
    // Printing a names the failing case, since the loop gives no index.
    EXPECT_EQ(verdict["verdict"], c.verdict) << base::json_compact(c.a);
  }
}

TEST(MatchVerdict, ScoreGivesTheSummaryWords) {
  // Three measures improve: low1 and stab rise, and stut_min falls from 3.0 to 1.0, where less is
  // better. Three in agreement make the verdict clear.
  const Json three = match_verdict({{"low1", 90}, {"stab", 70}, {"stut_min", 1.0}},
                                   {{"low1", 80}, {"stab", 60}, {"stut_min", 3.0}}, Json::array());
  EXPECT_EQ(three["conf"], "clara");
  // Two measures that agree decide the direction, here for the worse, but with less confidence
  // than three.
  const Json two = match_verdict({{"low1", 70}, {"stab", 50}}, {{"low1", 80}, {"stab", 60}}, Json::array());
  EXPECT_EQ(two["conf"], "probable");
  // Two empty matches share no measure, so nothing is scored. The result is a draw within the
  // noise and not an error.
  const Json none = match_verdict(Json::object(), Json::object(), Json::array());
  EXPECT_EQ(none["verdict"], "parecida");
  EXPECT_EQ(none["conf"], "dentro del ruido");
}

TEST(MatchVerdict, ChangesMapsAndThePreviousMatch) {
  Json changes = Json::array();
  // Each change is a list of key, old value and new value. There are six, more than the line
  // shows, and the first has a null old value.
  for (int i = 0; i < 6; ++i)
    changes.push_back(Json::array({"k" + std::to_string(i), i == 0 ? Json() : Json(i), 1.5}));
  const Json verdict = match_verdict({{"map", "vondel"}, {"framegen", true}},
                                     {{"map", "rebirth"}, {"id", 7}, {"when", "ayer"}}, changes);
  const std::vector<std::string> lines = lines_of(verdict);
  // Only the first four changes are written out, and the ellipsis before the full stop stands for
  // the other two. A null value is shown as a dash. This line comes first, ahead of the one on
  // frame generation.
  EXPECT_EQ(lines[0],
            "info: Entre las dos partidas cambiaste la configuración: k0: – → 1.5; k1: 1 → 1.5; k2: 2 → 1.5; "
            "k3: 3 → "
            "1.5….");
  EXPECT_EQ(
      lines[1],
      "info: En esta partida había generación de fotogramas: el FPS promedio incluye cuadros inventados.");
  // The two ids are turned into display names, and because both maps have the same size the note
  // only asks for some care with the average.
  EXPECT_EQ(
      verdict["map_note"],
      "Mapas distintos (Vondel y Rebirth Island): son del mismo tamaño, pero el FPS promedio puede variar.");
  // Only id and when are copied from the earlier match. Its map is left out.
  EXPECT_EQ(verdict["prev"], (Json{{"id", 7}, {"when", "ayer"}}));
  // The same map on both sides needs no note, even when the table does not know it. If one side
  // has no map, the player is asked to mark it.
  EXPECT_TRUE(match_verdict({{"map", "x"}}, {{"map", "x"}}, Json::array())["map_note"].is_null());
  EXPECT_EQ(match_verdict(Json::object(), {{"map", "x"}}, Json::array())["map_note"],
            "Marca el mapa de cada partida para comparar solo partidas parecidas.");
}

// A map the table does not know is named as it was marked, and a yes-or-no setting in words.
TEST(MatchVerdict, WhatThePlayerReadsHasNoCodeWords) {
  const Json verdict = match_verdict({{"map", "casa de Ana"}}, {{"map", "vondel"}},
                                     Json::array({Json::array({"FrameGen", false, true})}));
  const std::string note = verdict["map_note"].get<std::string>();
  // One map is known and appears under its display name. The other has no size in the table, so
  // the note cannot say whether the two are comparable.
  EXPECT_EQ(note,
            "Mapas distintos (casa de Ana y Vondel): no se sabe el tamaño de uno de ellos: compara FPS con "
            "cuidado.");
  // With both maps unknown the wording changes from one of them to neither, so the two cases need
  // separate texts.
  EXPECT_EQ(match_verdict({{"map", "casa de Ana"}}, {{"map", "patio"}}, Json::array())["map_note"],
            "Mapas distintos (casa de Ana y patio): no se sabe el tamaño de ninguno de los dos: compara FPS "
            "con cuidado.");
  // Booleans are put in words here, while the numbers in the changes of the test above are printed
  // as they are.
  EXPECT_EQ(lines_of(verdict)[0],
            "info: Entre las dos partidas cambiaste la configuración: FrameGen: No → Sí.");
}

}  // namespace
}  // namespace vq::matches
