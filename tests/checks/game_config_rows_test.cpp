/*
 * Checks how an analysis of the game's settings file, a measurement status and the facts known
 * about the PC become report rows and info entries. In most cases run_with seeds run.info,
 * game_config_context combines it with a GameConfigFacts, and judge_game_config takes that context
 * and adds to the same run. Results are compared by row id, row order and exact Spanish text, so a
 * change of wording or order fails here. The cases differ mainly in the analysis: read in full,
 * not found, found but unreadable, or reduced to a path.
 */
#include "checks/game_config_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::checks {
namespace {

using base::Json;

// The primary monitor is deliberately the second one and differs in size and maximum rate. A
// choice by the primary flag gives 165 Hz, while a choice of index 0 gives 60 Hz, so the two can't
// be confused.
Json displays() {
  return Json::array(
      {{{"name", "\\\\.\\DISPLAY1"}, {"primary", false}, {"width", 1920}, {"height", 1080}, {"max_hz", 60}},
       {{"name", "\\\\.\\DISPLAY2"}, {"primary", true}, {"width", 2560}, {"height", 1440}, {"max_hz", 165}}});
}

// Fills only run.info and adds no rows, so the exact row lists below hold just what
// judge_game_config added. Tests overwrite single entries, such as displays or cpu_topology,
// before they build the context.
CheckRun run_with(std::string_view vendor) {
  CheckRun run;
  run.info["cpu"] = "AMD Ryzen 7 7800X3D";
  run.info["gpu_vendor"] = vendor;
  run.info["vram_gb"] = 12.0;
  run.info["displays"] = displays();
  run.info["cpu_topology"] = {{"cores", 8}, {"fast_threads", 8}};
  return run;
}

// An analysis of a file that was read: it has no "error" key, which is why the recorded error is
// null later. It has no "worker" entry either, so the render_workers row has to fall back on the
// processor's topology.
Json found_analysis() {
  return {{"path", "C:\\Users\\p\\Documents\\Call of Duty\\players\\s.1.0.cod25.txt0"},
          {"game", "Black Ops 7"},
          {"mtime", "2026-12-01 20:15"},
          {"entries",
           Json::array({{{"key", "VSync"}, {"value", "off"}}, {{"key", "DLSSModel"}, {"value", "K"}}})},
          {"snapshot", {{"NVIDIA Reflex · Baja latencia", "1"}}},
          {"fps_cap", 237},
          {"render", {{"upscaler", "DLSS"}, {"mode", "Balanced"}, {"scale", 0.58}}},
          {"checks", Json::array({{{"id", "cfg_VSync"}, {"cat", "Configuración gráfica de VQ (archivo)"}}})}};
}

// Keeps the order of the rows, so comparing the result checks their sequence as well as their
// presence. A row whose id is missing or not a string makes the conversion throw, which fails the
// test.
std::vector<std::string> ids_of(const CheckRun& run) {
  std::vector<std::string> ids;
  for (const Json& row : run.rows) ids.push_back(row["id"].get<std::string>());
  return ids;
}

TEST(GameConfigContext, PicksTheGameDisplayAndCopiesTheFacts) {
  CheckRun run = run_with("nvidia");
  GameConfigFacts facts;
  facts.cores = 8;
  facts.threads = 16;
  facts.capture_limit = "gpu";
  facts.vram_peak_pct = 93.4;
  const Json context = game_config_context(run.info, facts);
  // The whole object is compared, so a key added to the context or dropped from it fails here.
  // win_flip comes out false although the test sets nothing for it.
  EXPECT_EQ(context, (Json{{"vendor", "nvidia"},
                           {"vram_gb", 12.0},
                           {"max_hz", 165},  // no display picked for the game: the primary one
                           {"cores", 8},
                           {"threads", 16},
                           {"cpu", "AMD Ryzen 7 7800X3D"},
                           {"topo", {{"cores", 8}, {"fast_threads", 8}}},
                           {"capture_limit", "gpu"},
                           {"vram_peak_pct", 93.4},
                           {"win_flip", false}}));

  // An explicit index wins over the primary flag: index 0 is the 60 Hz monitor, though the 165 Hz
  // one is primary.
  facts.game_display = 0;
  EXPECT_EQ(game_config_context(run.info, facts)["max_hz"], 60);
  // game_display is still 0 while the list is now empty. The index must be checked against the
  // list, and the result is null instead of an out-of-range read.
  run.info["displays"] = Json::array();
  EXPECT_TRUE(game_config_context(run.info, facts)["max_hz"].is_null());
}

TEST(GameConfig, FoundFileGivesItsRowsAndFacts) {
  CheckRun run = run_with("nvidia");
  GameConfigFacts facts;
  facts.capture_limit = "cpu";
  facts.vram_peak_pct = 92.0;
  const Json context = game_config_context(run.info, facts);
  // The three shares in "sp" are processor, card and system, in that order. The decimals matter
  // for the text: 143.7 is shown as 143 and 98.2 as 98, while 2.99 is shown as 3.0.
  const Json status = {{"fps", 143.7}, {"spm", 2.99}, {"sp", Json::array({50, 50, 10})}, {"low1", 98.2}};
  judge_game_config(run, context, found_analysis(), status, MeasuredPlay::capture);

  // The row taken from the analysis's own "checks" list, cfg_VSync, sits between the file row and
  // the stutter row. The lines below read rows by position and depend on this order.
  EXPECT_EQ(ids_of(run),
            (std::vector<std::string>{"render_workers", "cfg_file", "cfg_VSync", "stutter", "mw4_focus"}));
  const Json& workers = run.rows[0];
  EXPECT_EQ(workers["status"], "gray");
  // The topology has 8 fast threads, so the advice is that number or one less: 8 or 7.
  EXPECT_EQ(workers["rec"], "8 o 7 (hilos más potentes)");
  const Json& file = run.rows[1];
  EXPECT_EQ(file["status"], "green");
  // Only the part after the last backslash of the path is shown.
  EXPECT_EQ(file["value"], "s.1.0.cod25.txt0");
  EXPECT_EQ(file["rec"], "El más reciente de Black Ops 7");
  EXPECT_EQ(file["detail"],
            "Modificado 2026-12-01 20:15. Abajo, en \"Configuración gráfica de VQ (archivo)\", cada ajuste "
            "comparado "
            "con el valor recomendado para jugar competitivo.");
  EXPECT_EQ(file["action"]["target"], "cfgdir");

  const Json& stutter = run.rows[3];
  // The level follows the raw figure and not the rounded text: 2.99 is below the red limit of 3.0,
  // so the row stays yellow while it reads 3.0/min.
  EXPECT_EQ(stutter["status"], "yellow");
  EXPECT_EQ(stutter["value"], "3.0/min");
  // Equal processor and card shares above the system's: the card is named.
  EXPECT_TRUE(stutter["detail"].get<std::string>().starts_with(
      "En tu última captura: 143 FPS de promedio, 1 % low 98 FPS y 3.0 tirones por minuto (cuadros de más "
      "del doble "
      "de lo normal). En cada tirón se revisa qué subió: CPU 50 %, GPU 50 %, sistema 10 %. La mayoría son de "
      "la "
      "tarjeta (GPU)"));
  const std::string focus = run.rows[4]["detail"].get<std::string>();
  // The focus row exists because capture_limit is set, here to "cpu". The peak of 92.0 % video
  // memory adds the closing sentence on VideoMemoryScale.
  EXPECT_EQ(run.rows[4]["value"], "Límite en CPU");
  EXPECT_TRUE(
      focus.ends_with(" Además, tu VRAM llegó al 92 %: VQ Control recomienda bajar VideoMemoryScale a 0.75 "
                      "para evitar tirones."));

  // The cap of 237 is the analysis's fps_cap, and game_vsync is false because the VSync entry
  // reads "off".
  EXPECT_EQ(run.info["fps_caps"], (Json{{"game", 237}, {"game_vsync", false}}));
  EXPECT_EQ(run.info["fps_cap_hints"], Json::array());
  // No display index was given, so this is the size of the primary monitor, 2560 by 1440.
  EXPECT_EQ(run.info["game_display"], (Json{{"w", 2560}, {"h", 1440}}));
  EXPECT_EQ(run.info["render"]["mode"], "Balanced");
  EXPECT_EQ(run.info["gamecfg"]["game"], "Black Ops 7");
  EXPECT_TRUE(run.info["gamecfg"]["error"].is_null());
  std::vector<std::string> keys;
  for (const auto& [key, value] : run.info.items()) keys.push_back(key);
  // The seven names aren't in alphabetical order, so the check holds only while Json keeps keys in
  // the order of insertion. They must also come after the entries that run_with made.
  EXPECT_EQ(std::vector<std::string>(keys.end() - 7, keys.end()),
            (std::vector<std::string>{"gc_ctx", "gamecfg", "game_snapshot", "fps_caps", "fps_cap_hints",
                                      "render", "game_display"}));
}

// The figures are those of the DLSS measurement in force: the rows name a capture only when one gave
// them, and the match measured as it was played otherwise.
TEST(GameConfig, StutterAndFocusNameWhereTheirFiguresComeFrom) {
  // One row of the table: the source of the figures and the wording that it must lead to. The
  // figures themselves are the same in both cases, so only MeasuredPlay can explain a difference
  // in the text.
  struct Case {
    MeasuredPlay measured;
    const char* summary;
    const char* focus_name;
    const char* focus_detail;
  };
  const Case cases[] = {
      {MeasuredPlay::capture, "En tu última captura: 120 FPS", "Enfoque de optimización según tu captura",
       "Tu última captura mostró cuello de botella en la tarjeta gráfica."},
      {MeasuredPlay::match, "En tu última partida medida: 120 FPS",
       "Enfoque de optimización según tu partida medida",
       "Tu última partida medida mostró cuello de botella en la tarjeta gráfica."},
  };
  for (const Case& c : cases) {
    CheckRun run = run_with("nvidia");
    GameConfigFacts facts;
    facts.capture_limit = "gpu";
    // This status has no "sp" shares. The stutter row must still be made, as the shares are needed
    // only to name a cause.
    judge_game_config(run, game_config_context(run.info, facts), found_analysis(),
                      {{"fps", 120}, {"spm", 0.2}, {"low1", 90}}, c.measured);
    // An ASSERT, because the two rows read next are found by counting from the end: focus last,
    // stutter just before it.
    ASSERT_EQ(ids_of(run).back(), "mw4_focus");
    const Json& stutter = run.rows[run.rows.size() - 2];
    const Json& focus = run.rows.back();
    EXPECT_TRUE(stutter["detail"].get<std::string>().starts_with(c.summary)) << stutter["detail"];
    EXPECT_EQ(focus["name"], c.focus_name);
    EXPECT_TRUE(focus["detail"].get<std::string>().starts_with(c.focus_detail)) << focus["detail"];
  }
}

// Without a path in the analysis the settings can't be judged, so five manual rows take their
// place. Both vendors run through the same case because the latency row depends on the card.
TEST(GameConfig, MissingFileGivesTheManualRowsOnly) {
  for (const std::string_view vendor : {"nvidia", "amd"}) {
    CheckRun run = run_with(vendor);
    run.info["displays"] = Json::array();
    // The analysis names no game here, so the file row takes its name from this config entry.
    run.config["_cfg_game_name"] = "Modern Warfare 4";
    // A ready "worker" entry is used as given instead of the topology's advice. Its key is
    // appended to the detail, so "d" with key "k" becomes "d [clave: k]".
    const Json analysis = {
        {"worker", {{"status", "yellow"}, {"value", 4}, {"rec", 7}, {"detail", "d"}, {"key", "k"}}},
        {"error", "sin archivo"}};
    // A rate of 9 stutters per minute would be red for a file that was found; with no file it
    // gives no stutter row at all.
    judge_game_config(run, game_config_context(run.info, {}), analysis, {{"fps", 100}, {"spm", 9}},
                      MeasuredPlay::match);

    EXPECT_EQ(ids_of(run), (std::vector<std::string>{"render_workers", "cfg_file", "manual_0", "manual_1",
                                                     "manual_2", "manual_3", "manual_4"}));
    EXPECT_EQ(run.rows[0]["status"], "yellow");
    EXPECT_EQ(run.rows[0]["detail"], "d [clave: k]");
    EXPECT_EQ(run.rows[0]["action"]["type"], "info");
    EXPECT_EQ(run.rows[1]["name"], "Archivo de configuración de Modern Warfare 4");
    EXPECT_EQ(run.rows[1]["status"], "gray");
    const Json& latency = run.rows[2];
    EXPECT_EQ(latency["status"], "manual");
    if (vendor == "nvidia") {
      EXPECT_EQ(latency["rec"], "Activado + Boost");
      EXPECT_EQ(latency["detail"], "NVIDIA Reflex. Reduce la latencia de entrada.");
    } else {
      EXPECT_EQ(latency["rec"], "Activado");
      EXPECT_EQ(latency["detail"], "AMD Anti-Lag 2. Reduce la latencia de entrada.");
    }
    // With an empty display list there is no size to record, so the key is left out and not set to
    // null.
    EXPECT_FALSE(run.info.contains("game_display"));
    EXPECT_EQ(run.info["gamecfg"]["error"], "sin archivo");
    EXPECT_TRUE(run.info["gamecfg"]["path"].is_null());
  }
}

// A file found but not read is not shown as read: the reason is told, and the settings are to be
// checked in the game. A file read without its time says nothing of when it was changed.
TEST(GameConfig, AFileThatCouldNotBeReadIsToldAsSuch) {
  CheckRun run = run_with("nvidia");
  Json analysis = {{"path", "C:\\Users\\p\\Documents\\Call of Duty\\players\\s.1.0.cod25.txt0"},
                   {"game", "Black Ops 7"},
                   {"error", "C:\\Users\\p\\s.1.0.cod25.txt0: Permission denied"},
                   {"checks", Json::array()}};
  judge_game_config(run, game_config_context(run.info, {}), analysis, {{"fps", 100}, {"spm", 9}},
                    MeasuredPlay::match);
  // There is no render_workers row here: this analysis has an error and no "worker" entry.
  // found_analysis lacks that entry too, but has no error and does get the row.
  EXPECT_EQ(ids_of(run), (std::vector<std::string>{"cfg_file", "manual_0", "manual_1", "manual_2", "manual_3",
                                                   "manual_4"}));
  const Json& file = run.rows[0];
  EXPECT_EQ(file["name"], "Archivo de configuración de Black Ops 7");
  EXPECT_EQ(file["status"], "yellow");
  EXPECT_EQ(file["value"], "No se pudo leer");
  // rfind with position 0 can match only at the start, so a result of 0 means that the detail
  // begins with the error text.
  EXPECT_EQ(file["detail"].get<std::string>().rfind("C:\\Users\\p\\s.1.0.cod25.txt0: Permission denied. ", 0),
            0u)
      << file["detail"];
  EXPECT_EQ(file["action"]["target"], "cfgdir");

  // A fresh run, since rows pile up in a run and the first half's cfg_file row would be found
  // again.
  CheckRun timeless = run_with("nvidia");
  analysis = found_analysis();
  analysis.erase("mtime");
  judge_game_config(timeless, game_config_context(timeless.info, {}), analysis, {{"fps", nullptr}},
                    MeasuredPlay::match);
  for (const Json& row : timeless.rows) {
    if (row["id"] != "cfg_file") continue;
    EXPECT_EQ(row["status"], "green");
    EXPECT_EQ(row["detail"],
              "Abajo, en \"Configuración gráfica de VQ (archivo)\", cada ajuste comparado con el valor "
              "recomendado para jugar competitivo.");
  }
}

TEST(GameConfig, VsyncEntryAndWorkerThreadsAndStutterLevels) {
  // Wraps the entries the way an analysis holds them, so each line below shows only the entries
  // that matter.
  const auto vsync = [](Json entries) { return game_vsync_on({{"entries", entries}}); };
  EXPECT_FALSE(vsync(Json::array({{{"key", "VSync"}, {"value", "off"}}})));
  // The key is matched without regard to case, and one entry that is on is enough even after
  // another that is off. "1" counts as on; "off" and the number 0 don't.
  EXPECT_TRUE(vsync(Json::array({{{"key", "VSync"}, {"value", "off"}}, {{"key", "VSYNC"}, {"value", "1"}}})));
  EXPECT_FALSE(vsync(Json::array({{{"key", "VSync"}, {"value", 0}}})));

  // A known count of 8 is used as it is. Zero and null count as unknown and give 16, and 24 is
  // held down to 16, so the advice never goes above "16 o 15" in this table.
  for (const auto& [fast, rec] :
       std::vector<std::pair<Json, std::string>>{{8, "8 o 7 (hilos más potentes)"},
                                                 {0, "16 o 15 (hilos más potentes)"},
                                                 {16, "16 o 15 (hilos más potentes)"},
                                                 {24, "16 o 15 (hilos más potentes)"},
                                                 {nullptr, "16 o 15 (hilos más potentes)"}}) {
    CheckRun run = run_with("amd");
    run.info["cpu_topology"] = {{"fast_threads", fast}};
    judge_game_config(run, game_config_context(run.info, {}), {{"path", "s.1.0.cod26.txt"}}, Json::object(),
                      MeasuredPlay::match);
    EXPECT_EQ(run.rows[0]["rec"], rec) << fast;
    // A path with no backslash is shown whole.
    EXPECT_EQ(run.rows[1]["value"], "s.1.0.cod26.txt");
    EXPECT_EQ(run.rows.size(), 2u);  // no measurement, no limit: no stutter or focus row
  }

  // Both limits belong to the worse level: 0.4 is green, 0.5 is already yellow, 2.99 is still
  // yellow and 3.0 is red.
  for (const auto& [spm, level] : std::vector<std::pair<double, std::string>>{
           {0.4, "green"}, {0.5, "yellow"}, {2.99, "yellow"}, {3.0, "red"}}) {
    CheckRun run = run_with("nvidia");
    judge_game_config(run, game_config_context(run.info, {}), {{"path", "C:\\p\\"}},
                      {{"fps", 60}, {"spm", spm}, {"sp", Json::array({10, 10, 10})}}, MeasuredPlay::match);
    // A path that ends in a backslash has nothing after it, so the shown name is empty.
    EXPECT_EQ(run.rows[1]["value"], "");
    EXPECT_EQ(run.rows[2]["status"], level) << spm;
    // Shares of 10, 10 and 10 are a three-way tie, which goes to the system, just as a tie of
    // processor and card goes to the card.
    if (level != "green") {
      EXPECT_NE(run.rows[2]["detail"].get<std::string>().find("La mayoría son del sistema"),
                std::string::npos);
    }
  }
}

}  // namespace
}  // namespace vq::checks
