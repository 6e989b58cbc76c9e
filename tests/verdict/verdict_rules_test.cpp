/*
 * Exercises the rules behind the session verdict, from text helpers and the overall label to the
 * stutter, pacing, latency, heat, memory and network findings. Most tests take a steady capture,
 * add one condition, run build_session_verdict and look for a finding or good remark by the start
 * of its title. Others call a single rule or helper with hand-built input to reach an exact edge.
 * The fixture's default of 100 FPS with 10 ms frames is what most of the expected numbers rest on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "verdict/capture_verdict.h"
#include "verdict/stutter_findings.h"
#include "verdict/thermal_memory_network_findings.h"
#include "verdict/verdict_text.h"
#include "verdict_fixture.h"

namespace vq::verdict {
namespace {

using base::Json;
using testing::finding_starting;
using testing::has_good;
using testing::put_spike;
using testing::steady_capture;
using testing::SteadyFrames;
using testing::titles;

// A capital in second place marks an acronym and keeps the text as it is, while a lone "A" is
// lowered. "İ" becomes two code points, an i and a combining dot, so the result can be longer than
// one character and accented letters cannot be handled byte by byte.
TEST(VerdictText, FirstLetterLowersUnlessTheTitleIsAnAcronym) {
  const std::vector<std::pair<std::string, std::string>> cases{{"Tirones originados", "tirones originados"},
                                                               {"Ésta", "ésta"},
                                                               {"FPS topados", "FPS topados"},
                                                               {"CPU a 97 °C", "CPU a 97 °C"},
                                                               {"A", "a"},
                                                               {"", ""},
                                                               {"İstanbul", "i\u0307stanbul"},
                                                               {"3 tirones", "3 tirones"}};
  for (const auto& [text, lowered] : cases) EXPECT_EQ(lowercase_first(text), lowered) << text;
  EXPECT_EQ(opt_int_text(std::nullopt), "\u2013");
  EXPECT_EQ(opt_int_text(141.5), "142");
}

// A row is found by the part of its key before " · ", so asking for the full key "V-Sync ·
// Pantalla" finds nothing. The null Reflex row does not hide the other row of the same name. A
// number 0 counts as off, and settings that are not an object give a null pointer.
TEST(VerdictText, SettingRowsMatchTheirShownName) {
  const Json settings{{"V-Sync · Pantalla", "Off"},
                      {"V-Sync", "On"},
                      {"NVIDIA Reflex", nullptr},
                      {"NVIDIA Reflex · Modo", "Activado + Boost"},
                      {"Generación de cuadros", 0}};
  EXPECT_EQ(*find_game_setting(settings, "V-Sync"), "Off");
  EXPECT_EQ(*find_game_setting(settings, "NVIDIA Reflex"), "Activado + Boost");
  EXPECT_EQ(find_game_setting(settings, "V-Sync · Pantalla"), nullptr);
  EXPECT_EQ(find_game_setting(settings, "AMD Anti-Lag 2"), nullptr);
  EXPECT_EQ(find_game_setting(Json::array(), "V-Sync"), nullptr);
  EXPECT_TRUE(setting_off(find_game_setting(settings, "Generación de cuadros")));
}

// Gray does not count as a problem, and levels are compared exactly, so "Red" is ignored. A
// problem without a title still takes one of the requested places, as an empty string.
TEST(VerdictFrame, WorstLevelAndProblemTitles) {
  const Json findings = Json::array({{{"level", "gray"}, {"title", "g"}},
                                     {{"level", "yellow"}, {"title", "y"}},
                                     {{"level", "red"}},
                                     {{"level", "red"}, {"title", "r"}}});
  EXPECT_EQ(worst_level(findings), "red");
  EXPECT_EQ(worst_level(Json::array({{{"level", "gray"}}, {{"level", "Red"}}})), "green");
  EXPECT_EQ(problem_titles(findings, 2), (std::vector<std::string>{"y", ""}));
  EXPECT_EQ(problem_titles(findings, 9), (std::vector<std::string>{"y", "", "r"}));
}

// The average is 100 FPS, so a low of 49 is also 49 % of it, and that alone makes the session
// stuttery. Over the stated ten minutes, 9 spikes are 0.9 per minute and 10 are 1.0, where the
// label changes; 60 spikes are 6 per minute.
TEST(VerdictFrame, LabelFollowsTheLowsAndTheSpikesPerMinute) {
  struct Case {
    double low1;
    std::size_t spikes;  // in ten minutes
    const char* label;
  };
  for (const Case& c : {Case{70, 9, "Muy fluido"}, Case{70, 10, "Fluido con algunos tirones"},
                        Case{49, 0, "Con tirones"}, Case{60, 60, "Con tirones"}}) {
    Json capture = steady_capture();
    capture["stats"]["fps_low1"] = c.low1;
    capture["stats"]["duration"] = 600;
    // 55 ms is above the 50 ms spike limit, and with 60 spikes the last lands on frame 5410, still
    // inside the 6000.
    for (std::size_t i = 0; i < c.spikes; ++i) put_spike(capture, 100 + 90 * i, 55, 1, 1);
    EXPECT_EQ(build_session_verdict(capture)["title"], c.label) << c.low1 << " " << c.spikes;
  }
}

// The memory finding overtakes the processor one within the same level because it is sure. Gray
// comes last, below the levels that count as problems.
TEST(VerdictFrame, SortedFindingsPutSureOnesFirstWithinALevel) {
  Json capture = steady_capture();
  capture["sensor_stats"]["cpu_temp"]["max"] = 90;  // yellow, not sure
  capture["sensor_stats"]["ram_pct"]["max"] = 95;   // yellow, sure, made later
  capture["stats"]["ft_stdev"] = 3.0;
  const Json verdict = build_session_verdict(capture);
  const std::vector<std::string> order = titles(verdict);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], "RAM del sistema al 95 %");
  EXPECT_EQ(order[1], "CPU a 90 °C");
  EXPECT_EQ(verdict["findings"].back()["level"], "gray");
}

// 700 ms exactly is a loading pause and 699.9 still a stutter, while 49.9 is neither. That is why
// one of each is expected from three long frames.
TEST(StutterFindings, ThresholdAndLoadingPauses) {
  Json capture = steady_capture();
  put_spike(capture, 100, 700, 1, 1);
  put_spike(capture, 2000, 699.9, 1, 1);
  put_spike(capture, 4000, 49.9, 1, 1);
  const Json verdict = build_session_verdict(capture);
  EXPECT_NE(finding_starting(verdict, "1 tirón notorio (1.0 por minuto)"), nullptr) << Json(titles(verdict));
  EXPECT_NE(finding_starting(verdict, "1 pausa de carga de más de 0.7 s"), nullptr);

  // With a 20 ms median the threshold is 80 ms.
  Json slow = steady_capture({.ft_ms = 20, .frames = 3000});
  put_spike(slow, 100, 79.9, 1, 1);
  EXPECT_TRUE(has_good(build_session_verdict(slow), "Sin tirones notorios"));
}

// The function takes spike times, so the helper turns gaps into times starting at 1.0: five gaps
// make six spikes. Four even gaps are enough for a period and three are not.
TEST(StutterFindings, PeriodNeedsRegularGaps) {
  const auto times = [](std::vector<double> gaps) {
    std::vector<double> out{1.0};
    for (double gap : gaps) out.push_back(out.back() + gap);
    return out;
  };
  EXPECT_DOUBLE_EQ(*spike_period(times({2.0, 2.0, 2.0, 2.0, 2.0})), 2.0);
  EXPECT_NEAR(*spike_period(times({4.0, 8.1, 3.9, 4.0})), 4.0, 1e-9);  // 8.1 s is two beats
  EXPECT_FALSE(spike_period(times({2.0, 2.0, 2.0})));                  // four spikes
  EXPECT_FALSE(spike_period(times({0.2, 0.2, 0.2, 0.2, 0.2, 0.2})));   // one burst
  EXPECT_FALSE(spike_period(times({0.5, 0.5, 0.5, 0.5})));             // faster than 0.8 s
  // These gaps are not near whole multiples of one beat, so no period may be reported.
  EXPECT_FALSE(spike_period(times({2.0, 3.1, 2.0, 5.3, 2.6})));
}

TEST(StutterFindings, PeriodNearTwoSecondsOnlyPointsAtTheSensorReader) {
  Json capture = steady_capture();
  // A spike ends 224 × 10 + 60 = 2300 ms after the one before. At that period the first cause has
  // to be a background program, not the sensor reader.
  for (std::size_t i = 224; i < 6000; i += 225) put_spike(capture, i, 60, 1, 1);  // every 2.3 s
  const Json verdict = build_session_verdict(capture);
  const Json* periodic = finding_starting(verdict, "Los tirones se repiten cada 2.3 s");
  ASSERT_NE(periodic, nullptr);
  EXPECT_TRUE((*periodic)["causes"][0].get<std::string>().starts_with("Un programa en segundo plano"));
}

// The spikes are the same in both runs, and the last ends after about 7.3 s. Just the length
// differs, 60 s against 30 s, so it alone decides whether the warm-up finding appears.
TEST(StutterFindings, WarmUpNeedsAFortySecondCapture) {
  for (const auto& [frames, expected] :
       std::vector<std::pair<std::size_t, bool>>{{6000, true}, {3000, false}}) {
    Json capture = steady_capture({.frames = frames});
    capture["context"]["game_settings"]["Precarga de sombreadores"] = "Off";
    for (std::size_t i = 0; i < 5; ++i) put_spike(capture, 100 + 150 * i, 60, 1, 1);
    const Json verdict = build_session_verdict(capture);
    const Json* warm = finding_starting(verdict, "La mayoría de los tirones fueron al inicio");
    EXPECT_EQ(warm != nullptr, expected) << frames;
    if (warm) {
      EXPECT_EQ((*warm)["detail"], "5 de 5 ocurrieron en los primeros segundos de la captura.");
      // The setting is off in this capture, so the advice to turn it on is added after the other
      // fixes.
      EXPECT_EQ((*warm)["fixes"].back(), "Activa «Precarga de sombreadores» en los ajustes del juego.");
    }
  }
}

struct OriginCase {
  // How many spikes to plant with the card busy, with the processor busy, and with neither.
  std::size_t gpu, cpu, wait;
  const char* title;  // null: no origin finding
};

// 4 of 10 is exactly 40 % and is enough for waiting. 3 of 9 is 33 % and names no origin. Where the
// card and the processor tie, at 3 to 3 or 2 to 2, the card is named.
TEST(StutterFindings, DominantOriginNeedsFortyPercent) {
  const std::vector<OriginCase> cases{
      {3, 3, 0, "Tirones originados en la tarjeta gráfica"},
      {3, 4, 0, "Tirones originados en el procesador / juego"},
      {3, 3, 4, "Tirones sin carga de CPU ni GPU (esperas)"},
      {3, 3, 3, nullptr},  // a third each
      {2, 2, 1, "Tirones originados en la tarjeta gráfica"},
  };
  for (const OriginCase& c : cases) {
    Json capture = steady_capture();
    std::size_t frame = 50;
    // 50 of 60 ms busy puts a spike on one side and 5 ms on neither. The frame counter runs on
    // through the three loops, so later spikes do not overwrite earlier ones.
    for (std::size_t i = 0; i < c.gpu; ++i, frame += 311) put_spike(capture, frame, 60, 50, 5);
    for (std::size_t i = 0; i < c.cpu; ++i, frame += 311) put_spike(capture, frame, 60, 5, 50);
    for (std::size_t i = 0; i < c.wait; ++i, frame += 311) put_spike(capture, frame, 60, 5, 5);
    const Json verdict = build_session_verdict(capture);
    if (c.title) {
      EXPECT_NE(finding_starting(verdict, c.title), nullptr)
          << c.gpu << c.cpu << c.wait << Json(titles(verdict));
    } else {
      EXPECT_EQ(finding_starting(verdict, "Tirones originados"), nullptr) << Json(titles(verdict));
      EXPECT_EQ(finding_starting(verdict, "Tirones sin carga"), nullptr);
    }
  }
}

// With moderate load the processor's side has two causes and stays yellow. Once the samples show
// 98 % load and 96 °C, the level turns red and a load cause takes first place.
TEST(StutterFindings, SideCausesComeFromSensorsSettingsAndEvents) {
  Json capture = steady_capture();
  capture["context"]["game_settings"] = {{"Streaming de texturas bajo demanda", "On"}};
  for (std::size_t i = 0; i < 6; ++i) put_spike(capture, 300 + 900 * i, 60, 5, 55);
  Json verdict = build_session_verdict(capture);
  const Json* cpu = finding_starting(verdict, "Tirones originados en el procesador / juego");
  ASSERT_NE(cpu, nullptr);
  EXPECT_EQ((*cpu)["level"], "yellow");
  EXPECT_EQ((*cpu)["sure"], false);
  EXPECT_EQ((*cpu)["causes"].size(), 2u);
  EXPECT_TRUE((*cpu)["causes"][1].get<std::string>().starts_with("Compilación de shaders"));

  // These change the per-second samples and not the summaries in sensor_stats, so the added cause
  // has to come from readings matched to the spikes.
  testing::set_samples(capture, "cpu_util", 98);
  testing::set_samples(capture, "cpu_temp", 96);
  verdict = build_session_verdict(capture);
  cpu = finding_starting(verdict, "Tirones originados en el procesador / juego");
  EXPECT_EQ((*cpu)["level"], "red");
  EXPECT_EQ((*cpu)["causes"].size(), 3u);
  EXPECT_TRUE((*cpu)["causes"][0].get<std::string>().starts_with("El procesador estaba al 95–100 %"));

  // A GPU side with no sensor showing a limit names a heavy scene, unless the card said it was limiting.
  Json gpu_capture = steady_capture();
  // With no samples left, the event added further down is the one thing that can turn the heavy
  // scene into a clock drop.
  gpu_capture["sensors"] = Json::array();
  for (std::size_t i = 0; i < 6; ++i) put_spike(gpu_capture, 300 + 900 * i, 60, 55, 5);
  const Json heavy = build_session_verdict(gpu_capture);
  const Json* gpu = finding_starting(heavy, "Tirones originados en la tarjeta");
  EXPECT_TRUE((*gpu)["causes"][0].get<std::string>().starts_with("Escenas puntuales"));
  gpu_capture["events"] = Json::array({{{"t", 4}, {"text", "GPU limitando por potencia"}}});
  const Json limited = build_session_verdict(gpu_capture);
  gpu = finding_starting(limited, "Tirones originados en la tarjeta");
  EXPECT_TRUE((*gpu)["causes"][0].get<std::string>().starts_with("La GPU bajó su reloj"));
  EXPECT_EQ((*gpu)["level"], "red");
}

TEST(StutterFindings, SensorSampleIsTheFirstAtOrAfterTheSpike) {
  CaptureSeries series;
  series.ft = std::vector<double>(100, 10.0);
  series.ft[50] = 60;
  series.samples.resize(3);
  series.samples[0].t = 0.0;
  series.samples[1].t = 0.4;
  series.samples[2].t = 2.2;
  for (SensorSample& sample : series.samples) sample.filled = true;
  series.samples[1].ram_pct = 95;  // before the spike, not matched
  series.samples[2].ram_pct = 95;  // 1.65 s after it: too far
  VerdictBasis basis;
  basis.spikes = {50};
  // Times are set by hand and need not agree with the frame list, which lets the spike be moved
  // without rebuilding the series.
  basis.end_times.resize(100);
  basis.end_times[50] = 0.55;
  EXPECT_EQ(spike_sensor_hits(basis, series, std::nullopt).ram_full, 0u);
  basis.end_times[50] = 0.75;
  EXPECT_EQ(spike_sensor_hits(basis, series, std::nullopt).ram_full, 1u);
  // When the search runs off the end it settles for the last sample, so the distance test is still
  // needed to reject it.
  basis.end_times[50] = 9.0;  // after every sample: the last one, 6.8 s away
  EXPECT_EQ(spike_sensor_hits(basis, series, std::nullopt).ram_full, 0u);
}

// 60 of 144 is 41.7 %, shown as 42 %, and the suggested cap of 66 is the low plus a tenth. With an
// average of 90 the ratio is 67 %, a middle band that earns neither the finding nor the good
// remark.
TEST(PacingFindings, LowFarBelowTheAverageIsRed) {
  Json capture = steady_capture();
  capture["stats"]["fps_avg"] = 144;
  capture["stats"]["fps_low1"] = 60;
  const Json uneven = build_session_verdict(capture);
  const Json* pacing = finding_starting(uneven, "1% low muy por debajo del promedio (42 %)");
  ASSERT_NE(pacing, nullptr);
  EXPECT_EQ((*pacing)["fixes"][1], "Limitar los FPS cerca del 1% low (≈ 66) da un ritmo más parejo.");
  capture["stats"]["fps_avg"] = 90;
  const Json verdict = build_session_verdict(capture);
  EXPECT_EQ(finding_starting(verdict, "1% low"), nullptr);
  EXPECT_FALSE(has_good(verdict, "Ritmo de cuadros parejo"));
}

struct LagCase {
  const char* name;
  Json settings;
  double ft_ms;
  double il_ms;
  const char* level;  // of the "PC Latency promedio" finding; null: the good remark instead
  bool sure;
};

// Frames of 10 ms have an expected latency of about 24 ms, so 20 ms is within it and a setting to
// blame makes the finding green; at 7 ms per frame the same 20 ms is too much and turns yellow.
// Exactly 45 is still yellow and 45.01 red. A finding is sure when a setting explains it. Active
// Anti-Lag cancels the blame for Reflex being off, which leaves the good remark.
TEST(LatencyFindings, LevelAndCausesFollowTheSettings) {
  const std::vector<LagCase> cases{
      {"calm", Json::object(), 10, 20, nullptr, false},
      {"no cause but high", Json::object(), 10, 30, "yellow", false},
      {"v-sync over expected", {{"V-Sync", "On"}}, 7, 20, "yellow", true},
      {"v-sync within expected", {{"V-Sync", "On"}}, 10, 20, "green", true},
      {"red", Json::object(), 10, 45.01, "red", false},
      {"just yellow", Json::object(), 10, 45, "yellow", false},
      {"reflex off", {{"NVIDIA Reflex", "Off"}}, 10, 20, "green", true},
      {"anti-lag off, reflex off",
       {{"NVIDIA Reflex", "Off"}, {"AMD Anti-Lag 2", "Disabled"}},
       10,
       20,
       "green",
       true},
      {"anti-lag on", {{"NVIDIA Reflex", "Off"}, {"AMD Anti-Lag 2", "1"}}, 10, 20, nullptr, false},
      {"frame generation", {{"Generación de cuadros", "DLSS FG"}}, 10, 20, "green", true},
  };
  for (const LagCase& c : cases) {
    Json capture = steady_capture({.ft_ms = c.ft_ms, .frames = 3000});
    capture["context"]["game_settings"] = c.settings;
    // The fixture's 15 ms is replaced in the whole list so that the average is exactly the case's
    // value.
    for (Json& lag : capture["il"]) lag = c.il_ms;
    const Json verdict = build_session_verdict(capture);
    const Json* lag = finding_starting(verdict, "PC Latency promedio de ");
    if (!c.level) {
      EXPECT_EQ(lag, nullptr) << c.name;
      EXPECT_TRUE(has_good(verdict, "PC Latency baja")) << c.name;
      continue;
    }
    ASSERT_NE(lag, nullptr) << c.name;
    EXPECT_EQ((*lag)["level"], c.level) << c.name;
    EXPECT_EQ((*lag)["sure"], c.sure) << c.name;
  }
}

// Three causes meet here, in this order: Reflex off, a saturated card, and the compositor, which
// handled 300 of the 1000 counted frames. The "Other" entry is not a number and is left out of
// that total. The full input lag is the sum 2.0 + 30.0 + 5.0 = 37.0 ms.
TEST(LatencyFindings, SaturatedCardCompositorPeaksAndRenderQueue) {
  Json capture = steady_capture({.ft_ms = 10, .gpu_busy_ms = 9.9, .cpu_busy_ms = 4, .gpu_bound_pct = 85});
  capture["context"]["game_settings"] = {{"NVIDIA Reflex", "Off"}};
  capture["present_modes"] = {{"Hardware: Independent Flip", 700}, {"Composed: Flip", 300}, {"Other", "x"}};
  capture["context"]["lag_extra"] = {{"device", 2.0}, {"display", 5.0}};
  capture["stats"]["il_p99"] = 80;
  capture["latency_avg"] = 32;
  for (Json& lag : capture["il"]) lag = 30.0;
  const Json verdict = build_session_verdict(capture);
  const Json* lag = finding_starting(verdict, "PC Latency promedio de 30.0 ms");
  ASSERT_NE(lag, nullptr) << Json(titles(verdict));
  EXPECT_EQ((*lag)["fixes"],
            Json::array({"Activa NVIDIA Reflex en «Activado + Boost».",
                         "O limita los FPS a ~95 para que la GPU no se sature.",
                         "Usa pantalla completa exclusiva y cierra superposiciones que se dibujan "
                         "encima del juego."}));
  EXPECT_TRUE(
      (*lag)["causes"][2].get<std::string>().starts_with("El 30 % de los cuadros pasó por el compositor"));
  EXPECT_EQ(
      (*lag)["detail"],
      "Para 100 FPS lo esperable es ~24 ms. El 1 % peor llegó a 80 ms. Input lag completo ≈ 37.0 ms (control "
      "2.0 + PC 30.0 + monitor 5.0).");
  EXPECT_NE(finding_starting(verdict, "Picos de PC Latency"), nullptr);
  EXPECT_NE(finding_starting(verdict, "Retraso de render alto (32.0 ms)"), nullptr);

  // Modes naming "Independent" do not count as composed, even when they begin with that word. That
  // leaves 200 of 1900 frames, about 11 %, too few for the compositor cause, so two causes remain.
  capture["present_modes"] = {{"Composed: Independent", 900}, {"Composed: Flip", 200}, {"Hardware", 800}};
  // With an average of 30 ms, a worst percentile of 54 is not a peak, while the 80 used above was.
  capture["stats"]["il_p99"] = 54;
  // 30 ms is three frames of 10 ms and still normal; the 32 ms used above was already high.
  capture["latency_avg"] = 30;
  const Json calmer = build_session_verdict(capture);
  EXPECT_EQ((*finding_starting(calmer, "PC Latency promedio"))["causes"].size(), 2u);
  EXPECT_EQ(finding_starting(calmer, "Picos de PC Latency"), nullptr);
  EXPECT_TRUE(has_good(calmer, "Retraso de render normal (30.0 ms ≈ 3.0 cuadros)."));
}

TEST(ThermalMemoryNetwork, EdgesOfEachReading) {
  struct Case {
    Json sensor_stats;
    // Without a total there is no share to work out, so graphics memory yields neither a finding
    // nor a remark.
    std::optional<double> vram_total;
    std::vector<std::string> titles;
    std::vector<std::string> good;
  };
  // Limits apply to the raw reading and texts show it rounded: 94.9 is reported as 95 °C, and 87.9
  // passes as fine but prints as 88. For an 8 GB card, 7.6 is 95 % and counts as nearly full,
  // while 7.5 is about 94 % and still has room.
  const std::vector<Case> cases{
      {{{"cpu_temp", {{"max", 94.9}}}}, {}, {"CPU a 95 °C"}, {}},
      {{{"cpu_temp", {{"max", 87.9}}}, {"gpu_temp", {{"max", 70}}}},
       {},
       {},
       {"Temperaturas bien: CPU 88 °C y GPU 70 °C como máximo."}},
      {{{"gpu_temp", {{"max", 86}}}, {"gpu_hotspot", {{"max", 104}}}},
       {},
       {"GPU caliente (86 °C, hot spot 104 °C)"},
       {}},
      {{{"vram_gb", {{"max", 7.6}}}}, 8, {"VRAM casi llena (7.6 de 8 GB)"}, {}},
      {{{"vram_gb", {{"max", 7.5}}}}, 8, {}, {"VRAM con margen (7.5 de 8 GB)."}},
      {{{"vram_gb", {{"max", 7.9}}}}, {}, {}, {}},
      {{{"ping", {{"avg", 40}}}}, {}, {}, {"Red estable: ping 40 ms."}},
      {{{"srv_ping", {{"avg", 85}}}, {"jitter", {{"avg", 8}}}, {"loss", {{"max", 0}}}},
       {},
       {"Conexión inestable: jitter de 8 ms, ping de 85 ms al servidor"},
       {}},
  };
  for (const Case& c : cases) {
    VerdictLists lists;
    temp_memory_rule(lists, c.sensor_stats, {}, c.vram_total);
    // Both rules append to the same lists, and a reading missing from a case adds nothing. The
    // expected titles are therefore complete, not a selection.
    network_rule(lists, c.sensor_stats);
    std::vector<std::string> made;
    for (const Json& finding : lists.findings) made.push_back(finding["title"].get<std::string>());
    EXPECT_EQ(made, c.titles) << c.sensor_stats;
    EXPECT_EQ(lists.good, c.good) << c.sensor_stats;
  }
  VerdictLists lists;
  // Equal texts are reported once, in the order they first appear. The match is case-sensitive, so
  // the lowercase event is left out of the detail.
  std::vector<CaptureEvent> events(4);
  events[0].text = "GPU limitando: potencia";
  events[1].text = "GPU limitando: potencia";
  events[2].text = "GPU limitando: temperatura";
  events[3].text = "la gpu limitando en minúsculas";
  temp_memory_rule(lists, Json::object(), events, std::nullopt);
  ASSERT_EQ(lists.findings.size(), 1u);
  EXPECT_EQ(lists.findings[0]["detail"], "GPU limitando: potencia; GPU limitando: temperatura.");
}

}  // namespace
}  // namespace vq::verdict
