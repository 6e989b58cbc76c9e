/*
 * Checks how a single stutter gets its cause. The busy times of the frame first give a side;
 * attribute_stutter then weighs the candidates found in a JSON summary of readings taken around
 * it, and stutter_event_text turns the winner and the runners-up into one sentence. Summaries hold
 * just the readings a case is about, since a missing key counts as no evidence. When no candidate
 * qualifies, the side alone chooses the answer.
 */
#include "verdict/stutter_cause.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/translation.h"

namespace vq::verdict {
namespace {

using base::Json;

// The default baseline is what the event texts print as the normal frame time, "8.3 ms", so
// changing it breaks those expectations.
frames::HitchSample frame(double ft, std::optional<double> gb, std::optional<double> cb,
                          double baseline = 8.3) {
  frames::HitchSample s;
  s.ft = ft;
  s.gb = gb;
  s.cb = cb;
  s.baseline = baseline;
  s.time = 1000;
  return s;
}

// The limit is inclusive: 70 of 100 ms is busy and 69 is not. "wait" needs both readings, because
// with one missing the idle side cannot be ruled out as the culprit. A frame time of zero or NaN
// is replaced by 0.1 ms, so 0.07 reaches the limit and 0.06 does not.
TEST(StutterSide, BusyTimesOfSeventyPercentOfTheFrameDecide) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double ft;
    std::optional<double> gb, cb;
    StutterSide side;
  };
  const Case cases[] = {
      {100, 70, 90, StutterSide::gpu},  // the card first, even when the processor was busy too
      {100, 69, 70, StutterSide::cpu},
      {100, 50, 50, StutterSide::wait},  // both measured, neither busy
      {100, 50, std::nullopt, StutterSide::unknown},
      {100, std::nullopt, 80, StutterSide::cpu},
      {100, std::nullopt, 10, StutterSide::unknown},
      {100, -1, 80, StutterSide::cpu},  // a negative busy time is no reading
      {100, nan, nan, StutterSide::unknown},
      {0, 0.07, std::nullopt, StutterSide::gpu},  // frame taken as 0.1 ms
      {nan, std::nullopt, 0.07, StutterSide::cpu},
      {0, 0.06, std::nullopt, StutterSide::unknown},
  };
  for (const Case& c : cases) {
    // The −9 marks a missing card time in a failure message, apart from the −1 that one case
    // really passes.
    EXPECT_EQ(stutter_side(frame(c.ft, c.gb, c.cb)), c.side) << c.ft << " " << c.gb.value_or(-9);
  }
}

TEST(AttributeStutter, FullGraphicsMemoryOnTheCardSideAndItsEventText) {
  const auto detail = frame(120, 100, std::nullopt);
  // 95.4 is printed as 95 %, and with a single candidate there is nothing to list under "also".
  const StutterCause cause = attribute_stutter(detail, Json{{"vram_pct", 95.4}});
  EXPECT_EQ(cause.side, StutterSide::gpu);
  EXPECT_EQ(cause.key, "vram");
  EXPECT_EQ(cause.cause, "memoria de la tarjeta gráfica llena (95 %)");
  EXPECT_TRUE(cause.also.empty());
  EXPECT_EQ(
      stutter_event_text(detail, cause),
      "Tirón de 120 ms (lo normal es 8.3 ms) · causa probable: memoria de la tarjeta gráfica llena (95 %)");
}

// RAM and graphics memory score the same on the processor's side, so the earlier rule wins and the
// other moves to "also". On the card's side, full RAM alone still comes before the "gpu_scene"
// fallback.
TEST(AttributeStutter, EqualScoresKeepRuleOrderAndAnyCandidateBeatsTheFallback) {
  const StutterCause cpu_side =
      attribute_stutter(frame(100, 10, 90), Json{{"ram_pct", 91}, {"vram_pct", 93}});
  EXPECT_EQ(cpu_side.key, "vram");
  EXPECT_EQ(cpu_side.also, std::vector<std::string>{"la RAM estaba al 91 %"});

  const StutterCause gpu_side = attribute_stutter(frame(100, 90, 10), Json{{"ram_pct", 95}});
  EXPECT_EQ(gpu_side.key, "ram");
}

// An empty summary offers no candidates, so these four keys are the fallbacks, one for each side.
TEST(AttributeStutter, WithoutCandidatesTheSideDecides) {
  const Json quiet = Json::object();
  EXPECT_EQ(attribute_stutter(frame(100, 90, 10), quiet).key, "gpu_scene");
  EXPECT_EQ(attribute_stutter(frame(100, 10, 90), quiet).key, "game_cpu");
  const StutterCause wait = attribute_stutter(frame(100, 10, 10), quiet);
  EXPECT_EQ(wait.key, "wait");
  EXPECT_EQ(wait.tip,
            "Suele ser un driver (red/Wi-Fi, audio, RGB o USB), V-Sync o un tope de FPS mal puesto. Prueba "
            "LatencyMon.");
  const StutterCause unknown = attribute_stutter(frame(100, std::nullopt, std::nullopt), quiet);
  EXPECT_EQ(unknown.key, "unknown");
  EXPECT_EQ(unknown.cause, "sin causa clara en ese momento");
  EXPECT_EQ(stutter_side_text(unknown.side), "unknown");
}

TEST(AttributeStutter, BackgroundJumpNamesTheLastOfEqualJumpsAndTheSystemProcessAsDrivers) {
  // One logical processor of eight is 12.5 %: a process must use 8.75 % and jump 6.25 % over its average.
  const Json two{{"core_pct", 12.5},
                 {"bg", Json::array({Json{{"name", "a.exe"}, {"cpu", 20.0}, {"avg", 5.0}},
                                     Json{{"name", "b.exe"}, {"cpu", 15.0}},  // avg missing: 0
                                     Json{{"name", "c.exe"}, {"cpu", 30.0}, {"avg", 27.0}},
                                     Json{{"name", 7}, {"cpu", 90.0}}})}};
  // a.exe jumps 20 − 5 = 15 and b.exe 15 − 0 = 15, so the later one wins. c.exe rises by just 3
  // and is dropped, and the entry with a number for a name is skipped although its load is the
  // highest.
  const StutterCause cause = attribute_stutter(frame(100, 10, 90), two);
  EXPECT_EQ(cause.key, "bg");
  EXPECT_EQ(cause.cause, "b.exe usó de golpe el 15 % del procesador");

  // The process name is matched without regard to case, and its load is reported under drivers
  // instead of as a background program.
  const Json system{{"bg", Json::array({Json{{"name", "SYSTEM"}, {"cpu", 40.0}, {"avg", 2.0}}})}};
  const StutterCause drivers = attribute_stutter(frame(100, 10, 10), system);
  EXPECT_EQ(drivers.key, "drivers");
  EXPECT_EQ(drivers.cause, "Windows (proceso System: drivers) usó de golpe el 40 % del procesador");
  EXPECT_EQ(
      drivers.tip,
      "Suele ser un driver (red/Wi-Fi, audio, RGB o USB). Actualízalo o prueba con LatencyMon cuál es.");

  // Below 70 % of one core (default 6.25 %) the process is not named.
  const Json small{{"bg", Json::array({Json{{"name", "x.exe"}, {"cpu", 4.0}, {"avg", 0.0}}})}};
  // 70 % of 6.25 is 4.375, above the 4.0 that x.exe used, so the side's fallback remains.
  EXPECT_EQ(attribute_stutter(frame(100, 10, 10), small).key, "wait");
}

TEST(AttributeStutter, ClockAndHeatTexts) {
  // The clock equals its average here, so the listed reasons alone have to raise this cause. The 3
  // among them is not text and is left out of the sentence.
  const Json throttled{{"gpu_throttle", Json::array({"Térmico (software)", 3, "Freno de potencia (PSU)"})},
                       {"gpu_clock", 1800},
                       {"gpu_clock_avg", 1800}};
  EXPECT_EQ(attribute_stutter(frame(100, 90, 10), throttled).cause,
            "la tarjeta gráfica bajó su reloj (Térmico (software), Freno de potencia (PSU))");

  // No reason is listed, but the clock fell to 1400 of 1800, about 78 %, which is enough by
  // itself.
  const Json dropped{{"gpu_throttle", Json::array()}, {"gpu_clock", 1400}, {"gpu_clock_avg", 1800}};
  EXPECT_EQ(attribute_stutter(frame(100, 90, 10), dropped).cause,
            "la tarjeta gráfica bajó su reloj de golpe");

  // The processor's heat and its clock, each case one sentence that reads whole in English too.
  struct Heat {
    Json summary;
    const char* spanish;
    const char* english;
  };
  const Heat heats[] = {
      {Json{{"cpu_temp", 90.2}, {"cpu_clock", 3200}, {"cpu_clock_avg", 4000}},
       "el procesador a 90 °C y bajó su velocidad", "the processor at 90 °C and slowed down"},
      {Json{{"cpu_temp", 91}}, "el procesador a 91 °C", "the processor at 91 °C"},
      {Json{{"cpu_temp", 60}, {"cpu_clock", 3200}, {"cpu_clock_avg", 4000}},
       "el procesador bajó su velocidad", "the processor slowed down"},
  };
  for (const Heat& heat : heats) {
    const StutterCause cause = attribute_stutter(frame(100, 10, 90), heat.summary);
    EXPECT_EQ(cause.key, "cpu_heat") << heat.spanish;
    EXPECT_EQ(cause.cause, heat.spanish);
    // The translation starts from the finished Spanish sentence, so a change of wording in the
    // cause needs a matching change there.
    EXPECT_EQ(common::translate_text(cause.cause), heat.english);
  }
  // An average clock of 0 gives nothing to compare with, so no slowdown is claimed and the
  // fallback stands.
  EXPECT_EQ(attribute_stutter(frame(100, 10, 90), Json{{"cpu_clock", 3200}, {"cpu_clock_avg", 0}}).key,
            "game_cpu");
}

TEST(AttributeStutter, OnlyTheSecondAndThirdCandidatesAreAlsoNamed) {
  // Four readings qualify and the NaN temperature does not. After the winner, "also" has room for
  // two, so RAM, which ties with graphics memory but comes later in rule order, is dropped.
  const Json busy{{"vram_pct", 99},      {"dl_heavy", true}, {"dl_mbs", 12.34},
                  {"game_io_mbs", 55.0}, {"ram_pct", 92},    {"cpu_temp", std::nan("")}};
  // 60 of 64.6 ms is about 93 %, hence the processor's side. The text rounds the frame to 65 ms
  // and the download to 12.3 MB/s.
  const auto detail = frame(64.6, 10, 60);  // cpu side
  const StutterCause cause = attribute_stutter(detail, busy);
  EXPECT_EQ(cause.key, "download");  // 75 beats disk 65, vram 60 and ram 60
  ASSERT_EQ(cause.also.size(), 2u);
  EXPECT_EQ(cause.also[0], "el juego estaba leyendo del disco (55 MB/s: cargando una zona o texturas)");
  EXPECT_EQ(cause.also[1], "memoria de la tarjeta gráfica llena (99 %)");
  EXPECT_EQ(stutter_event_text(detail, cause),
            "Tirón de 65 ms (lo normal es 8.3 ms) · causa probable: el juego estaba descargando (12.3 MB/s, "
            "probablemente texturas) (también: el juego estaba leyendo del disco (55 MB/s: cargando una zona "
            "o texturas); memoria de la tarjeta gráfica llena (99 %))");
}

}  // namespace
}  // namespace vq::verdict
