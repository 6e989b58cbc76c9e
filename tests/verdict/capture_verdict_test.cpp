/*
 * Runs build_session_verdict on whole captures and compares the Spanish findings, remarks and
 * summary it produces. A test starts from the fixture's steady capture, changes the frames,
 * statistics, samples or context that one rule reads, then looks up findings by the start of their
 * title. Since the rules share these inputs, several tests also check that a related finding
 * appears or stays away, for example that a frame cap displaces the processor as the limiter. The
 * last tests cover captures with too few frames, damaged data and the optional hardware rule
 * passed in as a callback.
 */
#include "verdict/capture_verdict.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/translation.h"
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

// Keeps the order in which the object lists its keys, so comparisons made with it fix the order of
// the verdict's sections as well as their presence.
std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Gray findings are informative and pass; a single red or yellow one makes the answer false. An
// empty list of findings counts as no problem.
bool no_problem(const Json& verdict) {
  for (const Json& finding : verdict["findings"]) {
    const std::string level = finding["level"].get<std::string>();
    if (level == "red" || level == "yellow") return false;
  }
  return true;
}

TEST(CaptureVerdict, SmoothCaptureHasNoProblemAndSaysSo) {
  const Json verdict = build_session_verdict(steady_capture());
  // The key list is compared in order. The last three sections are left out when a capture has too
  // few frames, which the short capture test checks.
  EXPECT_EQ(keys_of(verdict), (std::vector<std::string>{"level", "title", "text", "findings", "good",
                                                        "hardware", "background", "micro"}));
  EXPECT_TRUE(no_problem(verdict)) << verdict["findings"];
  EXPECT_EQ(verdict["level"], "green");
  EXPECT_EQ(verdict["title"], "Muy fluido");
  EXPECT_EQ(
      verdict["text"],
      "Muy fluido: 100 FPS de promedio con 1% low de 90 (90 % del promedio). No se detectaron problemas que "
      "requieran cambios.");
  for (const char* remark :
       {"Sin tirones notorios", "Ritmo de cuadros parejo: el 1% low es 90 % del promedio.",
        "PC Latency baja: 15.0 ms", "Retraso de render normal (20.0 ms ≈ 2.0 cuadros).",
        "Temperaturas bien: CPU 70 °C y GPU 65 °C", "Red estable: ping 30 ms, jitter 2.0 ms.",
        "Poco uso en segundo plano: otros programas usaron 3 %"})
    EXPECT_TRUE(has_good(verdict, remark)) << remark << verdict["good"];
  EXPECT_EQ(verdict["background"], (Json{{"avg", 3.0},
                                         {"max", 3.0},
                                         {"top", Json::array()},
                                         {"ram_top", Json::array()},
                                         {"cpu_limited", false}}));
  EXPECT_EQ(verdict["micro"]["n"], 0);
  EXPECT_EQ(verdict["hardware"], Json::array());
}

TEST(CaptureVerdict, HitchEveryTwoSecondsIsAPeriodicPatternOfTheSensorReader) {
  // The loop below places spikes at frames 194, 389 and so on up to 5849, which makes 30. A period
  // lasts 194 × 10 + 60 = 2000 ms, hence the 2.0 s in the title. Of the 60 ms, the GPU accounts
  // for 20 and the CPU for 10, so the stutters are put down to waiting.
  Json capture = steady_capture();
  // 194 frames of 10 ms and one of 60 ms: a stutter every 2.0 s.
  for (std::size_t i = 194; i < 6000; i += 195) put_spike(capture, i, 60, 20, 10);
  const Json verdict = build_session_verdict(capture);
  EXPECT_EQ(verdict["level"], "red");
  EXPECT_EQ(verdict["title"], "Con tirones");
  const Json* main = finding_starting(verdict, "30 tirones notorios (");
  ASSERT_NE(main, nullptr) << verdict["findings"];
  EXPECT_EQ((*main)["level"], "red");
  EXPECT_EQ((*main)["detail"],
            "Cuadros de 50 ms o más (lo normal fue 10.0 ms); el peor duró 60 ms. Por origen: 30 de espera.");
  const Json* periodic = finding_starting(verdict, "Los tirones se repiten cada 2.0 s");
  ASSERT_NE(periodic, nullptr) << Json(titles(verdict));
  EXPECT_EQ((*periodic)["level"], "red");
  // The order of causes and fixes matters here: the sensor reader has to come first in both lists,
  // because a 2 s rhythm matches its reading interval.
  EXPECT_TRUE((*periodic)["causes"][0].get<std::string>().starts_with("Coincide con la lectura de sensores"));
  EXPECT_TRUE((*periodic)["fixes"][0].get<std::string>().starts_with("Cierra LibreHardwareMonitor"));
  // The rhythm and the origin are separate findings on the same 30 stutters, so one must not
  // suppress the other.
  EXPECT_NE(finding_starting(verdict, "Tirones sin carga de CPU ni GPU (esperas)"), nullptr);
  EXPECT_NE(verdict["text"].get<std::string>().find("Lo principal a atender: 30 tirones notorios"),
            std::string::npos)
      << verdict["text"];
}

TEST(CaptureVerdict, RhythmicMicroSpikesAreNamedWithTheirSide) {
  Json capture = steady_capture();
  // The overlay flag changes no measurement; it is what adds the closing sentence about VQ Control
  // to the detail checked below.
  capture["vq_active"] = {{"overlay", true}};
  // Frames of 16 ms stay far below the 50 ms that counts as a stutter here, so only their steady
  // rhythm gives them away. There are 40 of them, from index 149 to 5999, and 12 ms of GPU work
  // against 4 ms of CPU puts them on the graphics card's side.
  for (std::size_t i = 149; i < 6000; i += 150) put_spike(capture, i, 16, 12, 4);  // every 1.506 s
  const Json verdict = build_session_verdict(capture);
  const Json* micro = finding_starting(verdict, "Micro-picos que se repiten cada 1.5");
  ASSERT_NE(micro, nullptr) << Json(titles(verdict)) << verdict["micro"];
  EXPECT_EQ((*micro)["level"], "yellow");
  EXPECT_EQ((*micro)["detail"],
            "Cuadros de ~16.0 ms cuando lo normal es 10.0 ms: son chicos (no cuentan como tirones), pero "
            "llegan con "
            "un ritmo fijo y se sienten como que el juego «no va parejo». Del lado: la tarjeta gráfica tardó "
            "más en "
            "dibujar esos cuadros. Mientras grababas, VQ Control tenía activo el overlay.");
  EXPECT_EQ((*micro)["causes"].size(), 2u);
  EXPECT_EQ((*micro)["fixes"].size(), 2u);
  // The rhythm finding and this praise must hold together: small spikes are reported without being
  // counted as stutters.
  EXPECT_TRUE(has_good(verdict, "Sin tirones notorios"));
}

TEST(CaptureVerdict, GpuStuttersWithVideoMemoryFullNameTheMemory) {
  Json capture = steady_capture();
  capture["context"]["vram_total_gb"] = 8;
  // 7.8 of 8 GB is 97.5 %, above the 94 % that the cause text names. The level is given both as a
  // session maximum and in the samples, since the verdict draws on summary statistics as well as
  // on single samples.
  capture["sensor_stats"]["vram_gb"] = {{"avg", 7.0}, {"max", 7.8}};
  testing::set_samples(capture, "vram_gb", 7.8);
  // Eight frames, at 500, 1200 and so on up to 5400, take 80 ms with 78 ms of it on the GPU, which
  // ties the stutters to the card. Full memory then becomes their first cause and also a finding
  // of its own.
  for (std::size_t i = 500; i < 6000; i += 700) put_spike(capture, i, 80, 78, 5);
  const Json verdict = build_session_verdict(capture);
  const Json* gpu = finding_starting(verdict, "Tirones originados en la tarjeta gráfica");
  ASSERT_NE(gpu, nullptr) << Json(titles(verdict));
  EXPECT_EQ((*gpu)["level"], "red");
  EXPECT_EQ((*gpu)["sure"], true);
  EXPECT_TRUE((*gpu)["causes"][0].get<std::string>().starts_with("VRAM llena (≥ 94 % de 8 GB)"));
  const Json* memory = finding_starting(verdict, "VRAM casi llena (7.8 de 8 GB)");
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ((*memory)["level"], "red");
}

TEST(CaptureVerdict, CpuBoundCaptureBlamesTheProcessor) {
  // The possible rates in the detail come from the busy times: 1000 / 5 = 200 FPS for the GPU and
  // 1000 / 9.5 ≈ 105 FPS for the processor. With just 20 % of frames bound by the GPU, the
  // processor is the limit.
  Json capture = steady_capture({.ft_ms = 10, .gpu_busy_ms = 5, .cpu_busy_ms = 9.5, .gpu_bound_pct = 20});
  capture["context"]["max_hz"] = 165;
  const Json verdict = build_session_verdict(capture);
  const Json* limiter = finding_starting(verdict, "Limita el procesador / el juego");
  ASSERT_NE(limiter, nullptr) << Json(titles(verdict));
  EXPECT_EQ((*limiter)["level"], "yellow");
  EXPECT_EQ(
      (*limiter)["detail"],
      "La GPU estuvo esperando al CPU la mayor parte del tiempo (solo 20 % de cuadros con GPU ocupada). Con "
      "lo medido, la GPU ~200 FPS y el CPU/juego ~105 FPS. Subir gráficos casi no costaría FPS; bajarlos no "
      "los aumentaría.");
  // The card is NVIDIA's and Reflex Boost is not known to be on.
  EXPECT_EQ((*limiter)["fixes"].back(),
            "NVIDIA Reflex «Activado + Boost» mantiene la GPU a máxima velocidad aunque espere al CPU.");
  // At 100 FPS on a 165 Hz monitor a second finding appears, and its cause has to name the same
  // limiter as the first one.
  const Json* refresh = finding_starting(verdict, "FPS por debajo de los 165 Hz del monitor");
  ASSERT_NE(refresh, nullptr);
  EXPECT_EQ((*refresh)["causes"], Json::array({"El procesador / juego no prepara cuadros más rápido."}));
}

TEST(CaptureVerdict, GpuBoundCaptureIsTheIdealLimit) {
  Json capture = steady_capture({.ft_ms = 10, .gpu_busy_ms = 9.8, .cpu_busy_ms = 4, .gpu_bound_pct = 90});
  // A floating-point rate on purpose: the title prints it as 144.0 Hz, while the whole number 165
  // in the processor test prints without a decimal.
  capture["context"]["max_hz"] = 144.0;
  const Json verdict = build_session_verdict(capture);
  const Json* limiter = finding_starting(verdict, "Limita la tarjeta gráfica (lo ideal)");
  ASSERT_NE(limiter, nullptr) << Json(titles(verdict));
  // A busy graphics card is the desired state, so this finding is gray and does not count as a
  // problem.
  EXPECT_EQ((*limiter)["level"], "gray");
  const Json* refresh = finding_starting(verdict, "FPS por debajo de los 144.0 Hz del monitor");
  ASSERT_NE(refresh, nullptr) << Json(titles(verdict));
  EXPECT_EQ((*refresh)["causes"], Json::array({"La tarjeta gráfica no da para más con estos ajustes."}));
}

// One way of capping the frame rate: the context that reveals it, the frame time that sits on it
// and the title expected.
struct CapCase {
  const char* name;
  Json fps_caps;
  Json reflex;  // the settings row, or null
  double hz;
  double ft_ms;
  const char* title;
};

TEST(CaptureVerdict, EachKindOfCapIsNamedWhenTheFramesSitOnIt) {
  // The cap may come as a number, as text or from a settings row. The Reflex case stores no cap at
  // all: it follows from Reflex, V-Sync and the refresh rate, and 144 Hz gives 138 FPS.
  const std::vector<CapCase> cases{
      {"game", {{"game", 141}}, nullptr, 165, 7.0, "FPS topados por el juego en 141 FPS"},
      {"game row", Json::object(), nullptr, 165, 7.0, "FPS topados por el juego en 141 FPS"},
      {"panel",
       {{"nvidia", "120"}},
       nullptr,
       165,
       1000.0 / 120,
       "FPS topados por el Panel de NVIDIA en 120 FPS"},
      {"reflex",
       {{"nv_vsync", true}},
       "Activado + Boost",
       144,
       1000.0 / 138.2,
       "FPS topados por Reflex + V-Sync en 138 FPS"},
  };
  for (const CapCase& c : cases) {
    Json capture =
        steady_capture({.ft_ms = c.ft_ms, .gpu_busy_ms = 5, .cpu_busy_ms = 4, .gpu_bound_pct = 10});
    // Puts the average about 1 % under the rate of the frame times, close to the cap: 0.99 × 1000
    // / 7 ≈ 141.4 for the game's 141, and 118.8 for the panel's 120.
    capture["stats"]["fps_avg"] = 0.99 * 1000 / c.ft_ms;
    capture["context"]["fps_caps"] = c.fps_caps;
    capture["context"]["max_hz"] = c.hz;
    if (std::string(c.name) == "game row")
      capture["context"]["game_settings"]["Límite de FPS en partida"] = "141";
    // The row is added just for the case that has a value, so the other cases carry no Reflex
    // setting from this table.
    if (!c.reflex.is_null()) capture["context"]["game_settings"]["NVIDIA Reflex"] = c.reflex;
    const Json verdict = build_session_verdict(capture);
    const Json* cap = finding_starting(verdict, c.title);
    ASSERT_NE(cap, nullptr) << c.name << ": " << Json(titles(verdict));
    EXPECT_EQ((*cap)["level"], "gray");
    // With 10 % of frames bound by the GPU, these captures would otherwise look limited by the
    // processor. Once a cap explains the idle card, that finding must stay away.
    EXPECT_EQ(finding_starting(verdict, "Limita el procesador"), nullptr) << c.name;
    EXPECT_NE(verdict["text"].get<std::string>().find("Los FPS están topados por"), std::string::npos)
        << c.name;
  }
}

TEST(CaptureVerdict, GameCapDetailAndFixFollowTheMonitor) {
  // An average of 140 sits right under the cap of 141. Busy times of 5 and 4 ms leave room in both
  // parts, and they give the 200 and 250 FPS quoted in the detail.
  Json capture = steady_capture({.ft_ms = 7.0, .gpu_busy_ms = 5, .cpu_busy_ms = 4, .gpu_bound_pct = 10});
  capture["stats"]["fps_avg"] = 140;
  capture["context"]["fps_caps"] = {{"game", 141}};
  // The cap stays the same and the monitor decides the advice: 141 is far below 165 Hz, so raising
  // it is worthwhile, but it lies close under 144 Hz, where nothing needs changing.
  for (const auto& [hz, fix] : std::vector<std::pair<int, std::string>>{
           {165,
            "Si quieres más FPS, sube o quita el límite de FPS del juego («Límite de FPS en partida»): tu "
            "monitor "
            "es de 165 Hz y tu equipo tiene margen."},
           {144,
            "No hace falta cambiar nada: el límite está cerca de tus Hz y deja margen para que el ritmo de "
            "cuadros sea parejo."}}) {
    capture["context"]["max_hz"] = hz;
    const Json verdict = build_session_verdict(capture);
    const Json* cap = finding_starting(verdict, "FPS topados por el juego en 141 FPS");
    ASSERT_NE(cap, nullptr);
    EXPECT_TRUE((*cap)["detail"].get<std::string>().ends_with(
        "Sin el límite, con lo medido la GPU ~200 FPS y el CPU/juego ~250 FPS."))
        << (*cap)["detail"];
    EXPECT_EQ((*cap)["fixes"], Json::array({fix}));
    // Position 0 means the summary starts with this text. The 1% low is compared with the edited
    // average, and 129 of 140 is 92 %.
    EXPECT_EQ(verdict["text"].get<std::string>().find(
                  "Muy fluido: 140 FPS de promedio con 1% low de 129 (92 % del "
                  "promedio). Los FPS están topados por el juego en 141 FPS; CPU "
                  "y GPU tienen margen"),
              0u)
        << verdict["text"];
  }
}

TEST(CaptureVerdict, AtACapWithLittleHeadroomThePartsWorkingHardAreNamed) {
  // Without CPU Busy the processor's load tells its headroom; at 95 % it has none.
  struct Busy {
    // Frames last 7.0 ms here, so 6.9 ms of GPU work leaves hardly any room, while 5.0 ms leaves
    // enough to keep the card out of the sentence.
    double gpu_ms;
    std::optional<double> cpu_ms;
    const char* spanish;
    const char* english;
  };
  const Busy cases[] = {
      {6.9, std::nullopt, "Los FPS llegan al límite, pero CPU y GPU ya trabajan cerca de su máximo",
       "The FPS reach the cap, but the CPU and GPU already work near their maximum"},
      {5.0, std::nullopt, "Los FPS llegan al límite, pero el CPU ya trabaja cerca de su máximo",
       "The FPS reach the cap, but the CPU already works near its maximum"},
      {6.9, 4.0, "Los FPS llegan al límite, pero la GPU ya trabaja cerca de su máximo",
       "The FPS reach the cap, but the GPU already works near its maximum"},
  };
  for (const Busy& c : cases) {
    // The fallback of 4.0 just fills the field; when the case has no CPU time, the next statement
    // empties the series again.
    Json capture = steady_capture(
        {.ft_ms = 7.0, .gpu_busy_ms = c.gpu_ms, .cpu_busy_ms = c.cpu_ms.value_or(4.0), .gpu_bound_pct = 10});
    if (!c.cpu_ms) capture["cb"] = Json::array();
    // The load is 95 % in all three cases. In the last one CPU Busy is present at 4.0 of 7.0 ms
    // and takes precedence, so the processor is not named despite that load.
    capture["sensor_stats"]["cpu_util"] = {{"avg", 95}, {"max", 99}};
    capture["stats"]["fps_avg"] = 140;
    capture["context"]["fps_caps"] = {{"game", 141}};
    const Json verdict = build_session_verdict(capture);
    const Json* cap = finding_starting(verdict, "FPS en el límite");
    ASSERT_NE(cap, nullptr) << c.spanish << ": " << Json(titles(verdict));
    const std::string detail = (*cap)["detail"].get<std::string>();
    EXPECT_TRUE(detail.starts_with(c.spanish)) << detail;
    // The translated detail is checked too, because the sentence varies with the parts it names
    // and each variant needs its English form.
    EXPECT_TRUE(common::translate_text(detail).starts_with(c.english)) << common::translate_text(detail);
  }
}

TEST(CaptureVerdict, CapsAreReadFromTheContextNotTheStatistics) {
  Json capture = steady_capture({.ft_ms = 7.0, .gpu_busy_ms = 5, .cpu_busy_ms = 4, .gpu_bound_pct = 10});
  // These frames would sit on a cap of 141, as the tests above show, so the missing finding can
  // only mean that a cap under stats is not read.
  capture["stats"]["fps_caps"] = {{"game", 141}};
  EXPECT_EQ(finding_starting(build_session_verdict(capture), "FPS topados"), nullptr);
}

TEST(CaptureVerdict, UnreachedCapIsMentionedOnlyWhenTheFramesStayBelowIt) {
  Json capture = steady_capture({.ft_ms = 10, .gpu_busy_ms = 9.8, .cpu_busy_ms = 4, .gpu_bound_pct = 90});
  const std::string remark = "Hay un límite de 200 FPS (el juego), pero los FPS no llegaron a él";
  // The frames run at 100 FPS, half the cap, so the cap earns a remark and does not replace the
  // limiter.
  capture["context"]["fps_caps"] = {{"game", 200}};
  EXPECT_TRUE(has_good(build_session_verdict(capture), remark));
  // 100 FPS run well above a cap of 60: the cap is not in force, and the frames did not "fall short".
  capture["context"]["fps_caps"] = {{"game", 60}};
  const Json above = build_session_verdict(capture);
  EXPECT_FALSE(has_good(above, "Hay un límite de 60 FPS")) << above["good"];
  // With the cap set aside, the limit is judged from the frames again, and 90 % of them were bound
  // by the GPU.
  EXPECT_NE(finding_starting(above, "Limita la tarjeta gráfica"), nullptr);
}

TEST(CaptureVerdict, HeatIsRed) {
  Json capture = steady_capture();
  // The maximum decides here, not the average: the steady capture's normal averages are left alone
  // and both findings still turn red.
  capture["sensor_stats"]["cpu_temp"]["max"] = 97;
  capture["sensor_stats"]["gpu_temp"]["max"] = 91;
  capture["events"] = Json::array({{{"t", 3}, {"level", "warn"}, {"text", "GPU limitando: temperatura"}}});
  const Json verdict = build_session_verdict(capture);
  EXPECT_EQ(verdict["level"], "red");
  ASSERT_NE(finding_starting(verdict, "CPU a 97 °C"), nullptr) << Json(titles(verdict));
  EXPECT_EQ((*finding_starting(verdict, "CPU a 97 °C"))["level"], "red");
  EXPECT_EQ((*finding_starting(verdict, "GPU caliente (91 °C, hot spot – °C)"))["level"], "red");
  // The event's own text becomes the detail, with a full stop added.
  EXPECT_EQ((*finding_starting(verdict, "La GPU limitó su reloj"))["detail"], "GPU limitando: temperatura.");
  // Titles that begin with an acronym keep it whole in the summary.
  EXPECT_NE(verdict["text"].get<std::string>().find(
                "Lo principal a atender: CPU a 97 °C; GPU caliente (91 °C, hot spot – °C)."),
            std::string::npos)
      << verdict["text"];
}

TEST(CaptureVerdict, BackgroundLoadNamesTheHeaviestPrograms) {
  // Only 30 % of frames are bound by the GPU, which makes the processor the limit. That is why the
  // detail can say the other programs cost FPS, and why cpu_limited is true below.
  Json capture = steady_capture({.ft_ms = 10, .gpu_busy_ms = 5, .cpu_busy_ms = 6, .gpu_bound_pct = 30});
  capture["stats"]["ft_stdev"] = 2.0;  // an uneven frame rate: no cap of another program explains it
  capture["sensor_stats"]["ram_pct"] = {{"avg", 85}, {"max", 88}};
  testing::set_samples(capture, "bg_cpu", 15);
  // An entry holds the program's name, its share of the CPU and its memory in MB. Memory is shown
  // in GB in the text (1501.5 / 1024 ≈ 1.5) and as whole MB in ram_top (1502). At 300.5 MB
  // obs64.exe is missing from the memory list, though it ranks second by CPU.
  testing::set_samples(
      capture, "bg_top",
      Json::array({Json::array({"chrome.exe", 9.0, 2048}), Json::array({"obs64.exe", 4.0, 300.5}),
                   Json::array({"Discord.exe", 1.5, 1501.5})}));
  const Json verdict = build_session_verdict(capture);
  const Json* load = finding_starting(verdict, "Otros programas usaron 15 % del CPU mientras jugabas");
  ASSERT_NE(load, nullptr) << Json(titles(verdict));
  EXPECT_EQ((*load)["level"], "yellow");
  EXPECT_EQ(
      (*load)["detail"],
      "En promedio 15 % del procesador (picos de 15 %) se fue a programas que no son el juego: chrome.exe "
      "(9.0 %), obs64.exe (4.0 %), Discord.exe (1.5 %). Como en esta captura el procesador era el límite, "
      "eso "
      "te quitó FPS y estabilidad.");
  // Discord.exe is listed in the detail but not in the advice, as its 1.5 % is too little to be
  // worth closing.
  EXPECT_EQ((*load)["fixes"][0], "Cierra lo que no uses al jugar (sobre todo chrome.exe, obs64.exe).");
  const Json* memory = finding_starting(verdict, "La RAM estuvo al 85 % en promedio");
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ((*memory)["detail"],
            "Además de VQ, estos programas ocupaban memoria: chrome.exe (2.0 GB), Discord.exe (1.5 GB).");
  EXPECT_EQ(
      verdict["background"],
      (Json{{"avg", 15.0},
            {"max", 15.0},
            {"top", Json::array({Json::array({"chrome.exe", 9.0}), Json::array({"obs64.exe", 4.0}),
                                 Json::array({"Discord.exe", 1.5})})},
            {"ram_top", Json::array({Json::array({"chrome.exe", 2048}), Json::array({"Discord.exe", 1502})})},
            {"cpu_limited", true}}));

  // Without a measured share of GPU-bound frames, neither side is said to have been the limit.
  capture["stats"].erase("gpu_bound_pct");
  const Json unknown = build_session_verdict(capture);
  const std::string detail =
      (*finding_starting(unknown, "Otros programas usaron"))["detail"].get<std::string>();
  // The text must stop after the list of programs, without the sentence about the limit. The
  // finding itself stays yellow.
  EXPECT_TRUE(detail.ends_with("Discord.exe (1.5 %).")) << detail;
  EXPECT_EQ((*finding_starting(unknown, "Otros programas usaron"))["level"], "yellow");
}

TEST(CaptureVerdict, PacketLossIsARedNetworkFinding) {
  Json capture = steady_capture();
  capture["sensor_stats"]["srv_ping"] = {{"avg", 85}, {"max", 90}};
  // The title takes the worst loss but the average jitter and ping: 3.5 is rounded to 4 %, while 8
  // and 85 ms are the averages and not the peaks of 12 and 90.
  capture["sensor_stats"]["loss"] = {{"avg", 1}, {"max", 3.5}};
  capture["sensor_stats"]["jitter"] = {{"avg", 8}, {"max", 12}};
  const Json verdict = build_session_verdict(capture);
  const Json* network = finding_starting(verdict, "Conexión inestable: ");
  ASSERT_NE(network, nullptr) << Json(titles(verdict));
  EXPECT_EQ(
      (*network)["title"],
      "Conexión inestable: pérdida de paquetes de hasta 4 %, jitter de 8 ms, ping de 85 ms al servidor");
  EXPECT_EQ((*network)["level"], "red");
}

TEST(CaptureVerdict, ShortCaptureIsJudgedOnItsSensorsAlone) {
  // With 29 frames the pacing is not judged, so the hardware, background and micro sections are
  // absent. The sensor statistics still yield the memory finding and the remark on the network.
  Json capture = steady_capture({.frames = 29});
  capture["sensor_stats"]["ram_pct"]["max"] = 93;
  const Json verdict = build_session_verdict(capture);
  EXPECT_EQ(keys_of(verdict), (std::vector<std::string>{"level", "title", "text", "findings", "good"}));
  EXPECT_EQ(verdict["title"], "Captura sin cuadros");
  EXPECT_EQ(verdict["level"], "yellow");
  EXPECT_EQ(titles(verdict), (std::vector<std::string>{"RAM del sistema al 93 %"}));
  EXPECT_TRUE(has_good(verdict, "Red estable"));
}

TEST(CaptureVerdict, BrokenCapturesGiveAVerdictAndNeverFail) {
  // Damages each section in a different way while keeping 300 frames, enough for the full analysis
  // to run over the bad values instead of stopping at the short capture answer.
  Json damaged = steady_capture({.frames = 300});
  damaged["ft"][3] = "x";
  damaged["ft"][4] = -500;
  // This 900 ms frame is the one loading pause expected below; neither the text nor the negative
  // time before it may add to that count.
  damaged["ft"][5] = 900;
  damaged["gb"] = Json::array({nullptr, "a", true});
  damaged["cb"] = "none";
  damaged["il"] = Json::object();
  damaged["cw"] = Json::array({1, 2});
  damaged["sensors"] = Json::array({7, nullptr, Json::object(), {{"t", "late"}, {"vram_gb", "full"}}});
  damaged["events"] = Json::array({1, {{"text", 5}}});
  damaged["present_modes"] = {{"Composed: Flip", "many"}};
  damaged["context"] = {{"max_hz", "144"},
                        {"fps_caps", {{"game", "sin límite"}, {"nvidia", true}}},
                        {"game_settings", {{"V-Sync", nullptr}, {"NVIDIA Reflex", Json::array()}}}};
  Json all_stats_wrong = steady_capture({.frames = 60});
  // The binding refers to the stored values, so this overwrites the statistics in place and leaves
  // their keys present with unusable text.
  for (auto& [key, value] : all_stats_wrong["stats"].items()) value = "?";
  all_stats_wrong["sensor_stats"] = Json::array({1});
  // Frame times of zero with no statistics leave no positive duration to derive a frame rate from,
  // and a verdict must still come out.
  Json all_zero = steady_capture({.frames = 60});
  for (Json& frame : all_zero["ft"]) frame = 0;
  all_zero["stats"] = Json::object();

  for (const Json& capture : {Json(), Json::array(), Json("capture"), Json::object(), Json{{"ft", "x"}},
                              Json{{"stats", {{"fps_avg", 144}}}, {"ft", Json::array({1, 2, 3})}}, damaged,
                              all_stats_wrong, all_zero}) {
    const Json verdict = build_session_verdict(capture);
    ASSERT_TRUE(verdict.is_object());
    EXPECT_TRUE(verdict["level"].is_string());
    EXPECT_TRUE(verdict["text"].is_string());
    EXPECT_TRUE(verdict["findings"].is_array());
  }
  EXPECT_EQ(build_session_verdict(Json())["title"], "Captura sin cuadros");
  const Json broken = build_session_verdict(damaged);
  EXPECT_NE(finding_starting(broken, "1 pausa de carga de más de 0.7 s"), nullptr) << Json(titles(broken));
  // A panel cap that reads as no number is 0 FPS, which 100 FPS plainly are not held under.
  EXPECT_FALSE(has_good(broken, "Hay un límite de 0 FPS")) << broken["good"];
  // Figures that cannot be read appear as a dash in the summary, not as zero. Position 0 again
  // means that the text begins this way.
  EXPECT_EQ(
      build_session_verdict(all_stats_wrong)["text"].get<std::string>().find("Con tirones: – FPS de "
                                                                             "promedio con 1% low de –. "),
      0u);
}

TEST(CaptureVerdict, HardwareRuleGetsTheMeasuresAndItsTitlesReachTheSummary) {
  Json capture = steady_capture({.ft_ms = 10, .gpu_busy_ms = 8, .cpu_busy_ms = 4, .gpu_bound_pct = 90});
  capture["context"]["max_hz"] = 144;
  capture["context"]["vram_total_gb"] = 12;
  // Stays empty unless the rule is called, so the assertion after the verdict also proves that the
  // call took place.
  std::optional<HardwareVerdictInputs> seen_inputs;
  Json seen_background;
  const Json verdict = build_session_verdict(capture, [&](const HardwareVerdictInputs& in) {
    seen_inputs.emplace(in);
    // Copied inside the callback so that it can be compared with the finished verdict: the rule
    // must see the same background section that is published.
    seen_background = in.background;
    return Json::array({{{"level", "yellow"}, {"title", "Tarjeta gráfica justa"}},
                        {{"level", "gray"}, {"title", "RAM en canal único"}},
                        {{"level", "gray"}, {"title", "Tercera"}}});
  });
  ASSERT_TRUE(seen_inputs);
  EXPECT_EQ(seen_inputs->gpu_bound_pct, 90);
  EXPECT_FALSE(seen_inputs->cap_explained);
  EXPECT_EQ(seen_inputs->fps_avg, 100);
  EXPECT_EQ(seen_inputs->max_hz, 144);
  // Derived from the GPU's busy time: 1000 / 8 = 125 FPS.
  EXPECT_EQ(seen_inputs->gpu_fps, 125);
  EXPECT_EQ(seen_inputs->vram_total_gb, 12);
  EXPECT_EQ(seen_background, verdict["background"]);
  // All three findings are kept in this section, but the summary below names the first two. A
  // title's first letter turns lower case there unless it starts with an acronym such as RAM.
  EXPECT_EQ(verdict["hardware"].size(), 3u);
  EXPECT_TRUE(
      verdict["text"].get<std::string>().ends_with(" Hardware: tarjeta gráfica justa; RAM en canal único."))
      << verdict["text"];
}

}  // namespace
}  // namespace vq::verdict
