/*
 * Checks the guided test that pauses parts of the program in turn and compares how many frame
 * spikes remain. An action starts or cancels it, each tick moves it through its phases and returns
 * what to pause, and status reports progress and later the result. The clock is a number handed in
 * by the caller, so a run of over a minute needs no real waiting. The verdict is also tested
 * alone, on hand-made phase records.
 */
#include "frames/spike_test.h"

#include <gtest/gtest.h>

#include <map>

#include "frame_fixtures.h"

namespace vq::frames {
namespace {

using base::Json;

// Builds a phase record as the conclusion reads it. A rate of 0 is a valid measurement without
// spikes; no rate means the phase was not measured, and then the rate and period keys are absent.
// A measured phase without a rhythm has a null period.
Json phase(std::string_view id, std::optional<double> rate, std::optional<double> period = std::nullopt) {
  Json p = Json::object();
  if (rate) {
    p["per_10s"] = *rate;
    p["period"] = period ? Json(*period) : Json(nullptr);
  }
  p["valid"] = rate.has_value();
  p["id"] = id;
  return p;
}

struct Flow {
  FrameHub hub;
  SpikeTest test{nullptr};
  double now = 1'000;

  // One engine tick a second; each second brings 100 frames of 10 ms with `spikes_per_10s` spikes of
  // 40 ms per ten seconds during the phase.
  void run(const std::map<std::string, int>& spikes_per_10s, int max_ticks = 200) {
    // The phase is read before the frames are pushed, so they carry that phase's spike rate; only
    // then does the clock move and the test tick. The limit keeps a test that never finishes from
    // looping forever.
    for (int tick = 0; tick < max_ticks; ++tick) {
      const Json status = test.status(now);
      if (!status["running"].get<bool>()) return;
      const std::string id = status["phase"].get<std::string>();
      const int per10 = spikes_per_10s.contains(id) ? spikes_per_10s.at(id) : 0;
      for (int i = 0; i < 100; ++i) {
        // A rate of 5 gives 10 / 5 = 2, so every second tick has one spike. The first condition
        // keeps 0 from being a divisor; above 10 the quotient is 0 and becomes 1, which caps the
        // rate at one spike a second.
        const bool spike = per10 > 0 && tick % (10 / per10 > 0 ? 10 / per10 : 1) == 0 && i == 50;
        push_frame(hub, testing::row_ft(spike ? 40 : 10), now + i * 0.01);
      }
      now += 1;
      test.tick(hub, true, true, now);
    }
  }
};

TEST(SpikeTestAction, StartConditionsInOrder) {
  SpikeTest test(nullptr);
  EXPECT_EQ(test.action(Json{{"action", "start"}}, false, true, false, 0)["msg"],
            "Abre el juego primero: la prueba mide sus cuadros.");
  EXPECT_EQ(test.action(Json{{"action", "start"}}, true, false, false, 0)["msg"],
            "Todavía no llegan los FPS del juego. Entra a una partida o al campo de práctica y vuelve a "
            "intentarlo.");
  EXPECT_EQ(test.action(Json{{"action", "start"}}, true, true, false, 0)["ok"], true);
  // A running test is reported before the game and its frames are looked at: both flags are false
  // here.
  EXPECT_EQ(test.action(Json{{"action", "start"}}, false, false, false, 0)["msg"],
            "La prueba ya está en curso.");
  // The five steps leave out the preparation. At second 4 it has 6 s to go and the whole run 81 s,
  // so they end at seconds 10 and 85.
  EXPECT_EQ(test.status(4)["steps"], 5);
  EXPECT_EQ(test.status(4)["left"], 6.0);
  EXPECT_EQ(test.status(4)["total_left"], 81);
  // An action that is not text is answered as unknown, and a second cancel is answered like the
  // first.
  EXPECT_EQ(test.action(Json{{"action", 3}}, true, true, false, 0),
            (Json{{"ok", false}, {"msg", "Acción desconocida."}}));
  EXPECT_EQ(test.action(Json{{"action", "cancel"}}, true, true, false, 0)["msg"], "Prueba cancelada.");
  EXPECT_EQ(test.action(Json{{"action", "cancel"}}, true, true, false, 0)["msg"], "Prueba cancelada.");
  EXPECT_EQ(test.status(5), (Json{{"running", false}, {"result", nullptr}}));
}

TEST(SpikeTestTick, ClosingTheGameInterruptsTheTest) {
  FrameHub hub;
  SpikeTest test(nullptr);
  test.action(Json{{"action", "start"}}, true, true, true, 0);
  // The third flag adds the overlay phase, hence six steps instead of five.
  EXPECT_EQ(test.status(1)["steps"], 6);
  EXPECT_TRUE(test.tick(hub, true, true, 1).in_test);
  // The tick that sees the game closed already returns the default pauses, so nothing stays
  // paused.
  EXPECT_EQ(test.tick(hub, true, false, 2), SpikeTestPauses{});
  const Json result = test.status(3)["result"];
  EXPECT_EQ(result, (Json{{"ok", false},
                          {"title", "Prueba interrumpida"},
                          {"text", "Se cerró el juego antes de terminar."},
                          {"phases", Json::array()}}));
}

TEST(SpikeTestTick, PausesFollowThePhase) {
  Flow flow;
  flow.test.action(Json{{"action", "start"}}, true, true, true, flow.now);
  std::vector<std::string> seen;
  for (int tick = 0; tick < 120; ++tick) {
    flow.now += 1;
    // Tick comes before status so that the pauses and the phase name belong to the same moment.
    const SpikeTestPauses p = flow.test.tick(flow.hub, true, true, flow.now);
    const Json status = flow.test.status(flow.now);
    if (!status["running"].get<bool>()) break;
    const std::string id = status["phase"].get<std::string>();
    if (seen.empty() || seen.back() != id) seen.push_back(id);
    if (id == "mon") {
      EXPECT_EQ(p, (SpikeTestPauses{true, true, false, false}));
    } else if (id == "all") {
      EXPECT_EQ(p, (SpikeTestPauses{true, true, true, true}));
    } else if (id == "base2") {
      EXPECT_EQ(p, (SpikeTestPauses{true, false, false, false}));
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"prep", "base", "mon", "net", "ov", "all", "base2"}));
}

TEST(SpikeTestTick, AMeasuredRunNamesTheCause) {
  Flow flow;
  flow.test.action(Json{{"action", "start"}}, true, true, false, flow.now);
  // Pausing mon changes nothing while net brings the spikes to 0, so net is named.
  flow.run({{"base", 5}, {"mon", 5}, {"net", 0}, {"all", 0}, {"base2", 5}});
  const Json result = flow.test.status(flow.now)["result"];
  ASSERT_TRUE(result.is_object());
  EXPECT_EQ(result["culprit"], "light");
  EXPECT_EQ(result["title"], "La causa son las mediciones de red de VQ Control");
  ASSERT_EQ(result["phases"].size(), 5u);
  const Json& base = result["phases"][0];
  EXPECT_EQ(base["valid"], true);
  EXPECT_EQ(base["id"], "base");
  EXPECT_EQ(base["label"], "Todo normal");
  EXPECT_GE(base["dur"].get<double>(), 11.0);
  // A loose bound, since how many of the spikes fall inside the measured window depends on where
  // it begins.
  EXPECT_GT(base["per_10s"].get<double>(), 3.0);
}

TEST(SpikeTestTick, NoFramesMakeEveryPhaseInvalid) {
  FrameHub hub;
  SpikeTest test(nullptr);
  double now = 0;
  test.action(Json{{"action", "start"}}, true, true, false, now);
  // Missing frames do not interrupt the run as a closed game does; it goes through its phases and
  // ends without a measurement.
  for (int i = 0; i < 120; ++i) test.tick(hub, false, true, now += 1);
  const Json result = test.status(now)["result"];
  EXPECT_EQ(result["title"], "La prueba no pudo medir los cuadros");
  EXPECT_EQ(result["phases"][0], (Json{{"valid", false}, {"id", "base"}, {"label", "Todo normal"}}));
}

TEST(SpikeTestConclusion, Verdicts) {
  struct Case {
    std::vector<Json> phases;
    std::optional<std::string> culprit;
    std::string title;
    std::string text_holds;
  };
  // The normal rate is the mean of base and base2: 4.0 and 6.0 give 5.0. When several single
  // pauses help, the lowest is named: net at 0.5 before mon at 1.0, which is mentioned as well. If
  // only "all" helps, the monitoring as a whole is blamed; if nothing does, another program is. In
  // the last case 2.0 against 10.0 also adds the warning that the spikes changed a lot.
  const std::vector<Case> cases{
      {{phase("base", 1.0), phase("mon", 1.0), phase("base2", 1.8)},
       std::nullopt,
       "Casi no hubo micro-picos durante la prueba",
       "hubo 1.4 micro-picos"},
      {{phase("base", 4.0, 0.5), phase("mon", 1.8), phase("net", 1.75), phase("all", 3), phase("base2", 6.0)},
       "light",
       "La causa son las mediciones de red de VQ Control",
       "Con todo normal: 5.0 picos cada 10 s (se repetían cada 0.50 s); en pausa: 1.8."},
      {{phase("base", 5.0), phase("mon", 1.0), phase("net", 0.5), phase("all", 0), phase("base2", 5.0)},
       "light",
       "La causa son las mediciones de red de VQ Control",
       " También bajaron con: Sin lecturas de sensores y procesos de VQ Control."},
      {{phase("base", 5.0), phase("mon", 5.0), phase("ov", 4), phase("all", 0.5), phase("base2", 5.0)},
       "light",
       "La causa es el monitoreo de VQ Control en conjunto",
       "en pausa: 0.5."},
      {{phase("base", 5.0), phase("ov", 0.2), phase("base2", 5.0)},
       "overlay_off",
       "La causa es el overlay",
       ""},
      {{phase("base", 2.0), phase("mon", 5.0), phase("all", 4.0), phase("base2", 10.0)},
       "external",
       "No es VQ Control",
       "(6.0 cada 10 s). La causa es otro programa o un driver. Revisa la lista de programas de monitoreo, "
       "RGB y "
       "periféricos de abajo: ciérralos uno por uno y repite la prueba. Si siguen, usa LatencyMon (gratis) "
       "con el "
       "juego abierto: dice qué driver tarda más. Ojo: los picos cambiaron bastante"},
  };
  for (const Case& c : cases) {
    const Json r = spike_test_conclusion(c.phases);
    EXPECT_EQ(r["ok"], true);
    EXPECT_EQ(r["culprit"], c.culprit ? Json(*c.culprit) : Json(nullptr)) << c.title;
    EXPECT_EQ(r["title"], c.title);
    EXPECT_NE(r["text"].get<std::string>().find(c.text_holds), std::string::npos) << r["text"];
  }
}

TEST(SpikeTestConclusion, UnmeasuredPausesDoNotBlameAnotherProgram) {
  // Spikes with everything running, but no paused phase measured: the cause cannot be told.
  const Json r =
      spike_test_conclusion({phase("base", 5.0), phase("mon", std::nullopt), phase("net", std::nullopt),
                             phase("all", std::nullopt), phase("base2", 5.0)});
  // Here the culprit key is absent, while a verdict without a culprit holds it as null.
  EXPECT_EQ(r["ok"], false);
  EXPECT_EQ(r["title"], "La prueba no pudo medir los cuadros");
  EXPECT_FALSE(r.contains("culprit"));
  EXPECT_EQ(spike_test_conclusion({phase("mon", 1.0)})["title"], "La prueba no pudo medir los cuadros");
}

}  // namespace
}  // namespace vq::frames
