/*
 * Puts together a live snapshot, a process list and a list of graphics loads, and checks the
 * diagnosis drawn from them. Processes are summed per application, without the game and the
 * suite's own programs, and the sums become ranked items behind any system pressure. The summary
 * states the current limit separately from those items. The closing tests call the row builders
 * for suite programs and throttle labels directly.
 */
#include "verdict/live_diagnosis.h"

#include <gtest/gtest.h>

namespace vq::verdict {
namespace {

using base::Json;

// The base values are harmless: 60 °C, 4 of 8 GB of graphics memory, no throttling and 50 % RAM. A
// test that changes one of them can tie the resulting item to that change.
Json snapshot_with(const Json& bottleneck, double ram_pct = 50) {
  return Json{{"cpu", {{"temp", 60}}},
              {"gpu", {{"vram_total", 8.0}, {"vram_used", 4.0}, {"throttle", Json::array()}}},
              {"ram", {{"pct", ram_pct}}},
              {"fps", {{"active", true}, {"bottleneck", bottleneck}}}};
}

Json process(const char* name, std::uint32_t pid, double cpu, double ram_mb = 100) {
  return Json{{"name", name}, {"pid", pid}, {"cpu", cpu}, {"ram_mb", ram_mb}};
}

// The engine matters as well as the load: a row on "Video Encode" is reported as recording video
// instead of as a share of the card.
Json gpu_row(const char* name, std::uint32_t pid, double gpu, const char* engine = "3D") {
  return Json{{"pid", pid}, {"name", name}, {"gpu", gpu}, {"engine", engine}, {"vram_mb", 100}};
}

TEST(LiveDiagnosis, AHealthyPcIsCleanAndTheSummaryNamesTheLimit) {
  const Json procs = Json::array({process("chrome.exe", 1, 1), process("cod.exe", 2, 40)});
  // The game is given as "COD.exe" and listed as "cod.exe", so the names are matched regardless of
  // case. Its 40 % would otherwise count as background load.
  const Json gpu_limit = live_diagnosis(snapshot_with({{"who", "gpu"}}), procs, Json::array(), "COD.exe", {});
  EXPECT_EQ(gpu_limit["clean"], true);
  EXPECT_EQ(gpu_limit["worst"], "green");
  EXPECT_EQ(gpu_limit["summary"]["text"],
            "Cuello de botella: la tarjeta gráfica (lo ideal: da todo lo que puede).");
  EXPECT_EQ(gpu_limit["bg_cpu"], 1.0);  // the game itself is not background

  // No frames are being drawn, so the known limit is not announced. The gray summary does not
  // affect worst, which stays green.
  Json idle = snapshot_with({{"who", "cpu"}});
  idle["fps"]["active"] = false;
  const Json waiting = live_diagnosis(idle, procs, Json::array(), "cod.exe", {});
  EXPECT_EQ(waiting["summary"],
            (Json{{"level", "gray"}, {"text", "Esperando a que el juego dibuje cuadros."}}));
  EXPECT_EQ(waiting["worst"], "green");
  // Where no frames will ever come, the headline says why instead of waiting for them.
  Json no_presentmon = idle;
  no_presentmon["fps"]["presentmon"] = false;
  EXPECT_EQ(live_diagnosis(no_presentmon, procs, Json::array(), "cod.exe", {})["summary"]["text"],
            "Sin PresentMon no se miden los FPS: aquí se siguen el procesador, la tarjeta gráfica y la red.");
  Json no_counter = idle;
  no_counter["game"] = {{"running", true}, {"no_fps", true}};
  EXPECT_EQ(live_diagnosis(no_counter, procs, Json::array(), "bf6.exe", {})["summary"]["text"],
            "Este juego no deja medir sus FPS: aquí se siguen el procesador, la tarjeta gráfica y la red.");

  // A cap_fps of 0 means the limit's value is not known, so the sentence mentions the limit
  // without a number.
  const Json capped = live_diagnosis(snapshot_with({{"who", "cap"}, {"cap_fps", 0}}), Json::array(),
                                     Json::array(), std::nullopt, {});
  EXPECT_EQ(capped["summary"]["text"],
            "Tu límite de FPS manda: ni el procesador ni la tarjeta van al máximo.");
}

TEST(LiveDiagnosis, ApplicationsAreSummedAndTheirFindingsOrdered) {
  // A streaming app at 30 % GPU and 20 % CPU, neither bound: GPU first, held at yellow.
  const Json procs = Json::array({process("obs64.exe", 5, 12), process("obs64.exe", 6, 8),
                                  process("chrome.exe", 7, 2), process("chrome.exe", 8, 2)});
  const Json gpu = Json::array({gpu_row("obs64.exe", 5, 30), gpu_row("chrome.exe", 7, 5, "Video Encode")});
  // The two OBS processes add up to 12 + 8 = 20 % and the two Chrome ones to 2 + 2 = 4 %, which
  // gives the bg_cpu of 24. Chrome's load is small and is listed for its encoding.
  const Json result = live_diagnosis(snapshot_with({{"who", "load"}}), procs, gpu, std::nullopt, {});
  ASSERT_EQ(result["items"].size(), 2u);
  const Json& obs = result["items"][0];
  EXPECT_EQ(obs["level"], "yellow");
  EXPECT_EQ(obs["score"], 36.0);
  EXPECT_EQ(obs["short"], "OBS Studio · 30% GPU");
  EXPECT_EQ(
      obs["text"],
      "OBS Studio (transmisión) usa 30% de la tarjeta gráfica y usa 20% del procesador mientras juegas.");
  const Json& chrome = result["items"][1];
  EXPECT_EQ(chrome["short"], "Google Chrome · grabando video");
  EXPECT_EQ(chrome["score"], 3.0);
  EXPECT_EQ(result["worst"], "yellow");
  EXPECT_EQ(result["bg_cpu"], 24.0);
}

TEST(LiveDiagnosis, SystemPressureComesFirstAndAtMostFourAppsRemain) {
  // Sets off four system items at once: RAM at 92 %, 7.8 of 8 GB of graphics memory, 96 °C, and
  // throttling. The yellow throttle entry must not show; the red one appears in lower case,
  // accented letter included.
  Json snapshot = snapshot_with({{"who", "cpu"}}, 92);
  snapshot["gpu"]["vram_used"] = 7.8;
  snapshot["cpu"]["temp"] = 96;
  snapshot["gpu"]["throttle"] = Json::array(
      {Json{{"level", "yellow"}, {"label", "Ahorro"}}, Json{{"level", "red"}, {"label", "Límite TÉRMICO"}}});
  Json procs = Json::array();
  // The five programs share pid 10 and still come out as separate applications, because grouping
  // goes by name.
  for (const char* exe : {"a.exe", "b.exe", "c.exe", "d.exe", "e.exe"}) procs.push_back(process(exe, 10, 4));
  procs.push_back(process("msedge.exe", 11, 1, 2048));
  procs.push_back(process("msedge.exe", 99, 40));  // the program's own window: never Edge's
  // The map gives pid 99 to the suite, which overrides its executable name. Its 40 % therefore
  // stays out of the background load: 5 × 4 + 1 = 21.
  const Json result = live_diagnosis(snapshot, procs, Json::array(), std::nullopt, {{99, "VQ Control"}});
  const Json& items = result["items"];
  // Four system items plus four applications make eight. Edge takes one place, A, B and C the rest
  // in list order, and D and E are cut off.
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[0]["app"], "VRAM");
  EXPECT_EQ(items[1]["short"], "RAM al 92%");
  EXPECT_EQ(items[2]["short"], "CPU 96 °C");
  EXPECT_EQ(items[3]["text"], "La tarjeta gráfica está bajando su velocidad: límite térmico.");
  // Edge's memory finding is red (RAM at 92 %) and so goes before the yellow processor findings.
  EXPECT_EQ(items[4]["app"], "Microsoft Edge");
  EXPECT_EQ(items[4]["level"], "red");
  EXPECT_EQ(items[4]["short"], "Microsoft Edge · 2.0 GB RAM");
  // The window is counted as the program's, so the advice does not say it may be in Edge's figures.
  EXPECT_EQ(items[4]["advice"],
            "Cierra las pestañas con video o desactiva la aceleración por hardware del navegador.");
  EXPECT_EQ(items[5]["app"], "A");
  EXPECT_EQ(items[7]["app"], "C");
  EXPECT_EQ(result["summary"]["text"],
            "Cuello de botella: el procesador. La tarjeta gráfica espera; bajar gráficos "
            "casi no sube FPS. Otros programas usan 21% del CPU.");
}

TEST(LiveDiagnosis, TheMakersAppsAreListedApartAndNeverBlamed) {
  // The 30 % of VQ Control would be a finding for an ordinary program, yet the result stays clean
  // and the program is not listed under suite either. Lumeta gets a green row with its loads
  // rounded, 2.4 to 2 and 1.2 to 1.
  const Json procs = Json::array({process("vqcontrol.exe", 99, 30), process("vqlumeta.exe", 98, 2.4)});
  const Json gpu = Json::array({gpu_row("vqlumeta.exe", 98, 1.2)});
  const Json result =
      live_diagnosis(snapshot_with({{"who", "gpu"}}), procs, gpu, std::nullopt, {{99, "VQ Control"}});
  EXPECT_EQ(result["clean"], true);
  EXPECT_EQ(result["suite"],
            Json::array({Json{{"level", "green"},
                              {"app", "VQ Lumeta"},
                              {"short", "VQ Lumeta activo"},
                              {"text", "VQ Lumeta activo · parte de la Suite VQ (2% CPU, 1% GPU)."}}}));
}

}  // namespace
}  // namespace vq::verdict

namespace vq::verdict {
namespace {

TEST(LiveDiagnosisRows, SuiteLoadAndRedThrottleLabels) {
  // The third value is the processor load and the last the graphics load. VQ Control gets no row,
  // so three of four remain. Brovik's 0.4 and 0 both round to 0 and the brackets are dropped;
  // Lumeta's 0.4 is shown as 0 % because its graphics load of 2 keeps them.
  const std::vector<AppUsage> suite{{"VQ Control", "", 30, 0, 5},
                                    {"VQ Brovik", "", 0.4, 0, 0},
                                    {"VQ Hallor", "", 12.4, 0, 3.6},
                                    {"VQ Lumeta", "", 0.4, 0, 2}};
  const Json rows = suite_rows(suite);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["text"], "VQ Brovik activo · parte de la Suite VQ.");
  EXPECT_EQ(rows[1]["text"], "VQ Hallor activo · parte de la Suite VQ (12% CPU, 4% GPU).");
  EXPECT_EQ(rows[2]["text"], "VQ Lumeta activo · parte de la Suite VQ (0% CPU, 2% GPU).");

  // Anything but an array yields an empty list instead of an error.
  EXPECT_TRUE(red_throttle_labels(Json("nada")).empty());
  // The level must be exactly "red", so "RED" and yellow are skipped. A red entry whose label is
  // not text still keeps its place in the result, and lower-casing also covers É.
  const Json throttle = Json::array(
      {Json{{"level", "RED"}, {"label", "x"}}, Json{{"level", "red"}, {"label", 5}},
       Json{{"level", "yellow"}, {"label", "y"}}, Json{{"level", "red"}, {"label", "Potencia ÉLECTRICA"}}});
  EXPECT_EQ(red_throttle_labels(throttle), (std::vector<std::string>{"", "potencia électrica"}));
}

}  // namespace
}  // namespace vq::verdict
