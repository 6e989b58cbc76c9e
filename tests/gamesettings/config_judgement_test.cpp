/*
 * Runs the text of a game settings file through the parser and the judge, and checks the rows,
 * facts and notes that come out. The helper judged does both steps for a given hardware context
 * and an optional advised mode. One test also passes the analysis on to build_game_config_plan, to
 * see that the note to the player and the planned edit agree.
 */
#include "gamesettings/config_judgement.h"

#include <gtest/gtest.h>

#include "gamesettings/config_text.h"
#include "gamesettings/game_config_plan.h"

namespace vq::gamesettings {
namespace {

using base::Json;

// Lays out the sections of the analysis empty, then lets judge_config_entries fill them in place.
// The context must be valid JSON, because the parse result is dereferenced unchecked.
Json judged(std::string_view text, const char* context,
            const std::optional<std::string>& advice = std::nullopt) {
  std::vector<Json> entries = parse_game_config_lines(text);
  Json analysis = Json::object({{"entries", Json::array()},
                                {"checks", Json::array()},
                                {"worker", nullptr},
                                {"snapshot", Json::object()},
                                {"render", nullptr},
                                {"facts", Json::object()}});
  judge_config_entries(std::move(entries), *base::parse_json(context), advice, analysis);
  return analysis;
}

// Keeps the order of the rows, so comparing the result also checks how they are sorted.
std::vector<std::string> field_of_checks(const Json& analysis, const char* field) {
  std::vector<std::string> values;
  for (const Json& row : analysis["checks"]) values.push_back(row[field].get<std::string>());
  return values;
}

// ShadowQuality appears under two suffixes and MotionBlur twice under the same name, with a good
// and a bad value of each.
constexpr std::string_view kFile =
    "// Frame limit\n"
    "MaxFpsInGame@0;1;2 = 141 // 0 to 1000\n"
    "VSync = Enabled\n"
    "RendererWorkerCount@0;51989;59387 = 16 // -1 to 16\n"
    "NvidiaReflex = Enabled\n"
    "AntiLag = 0\n"
    "ShadowQuality@0 = Low\n"
    "ShadowQuality@1 = High\n"
    "AATechniquePreferred = FSR\n"
    "MotionBlur = Off\n"
    "GPUName = \"RTX 4070\"\n"
    "MotionBlur = On\n";

TEST(ConfigJudgement, JudgesEverySettingByTheFirstRuleThatTakesIt) {
  const Json analysis =
      judged(kFile, R"({"vendor":"nvidia","max_hz":144,"topo":{"fast_cores":8,"cores":8}})");
  // Rows are grouped by status: yellow, green, then gray. File order alone does not decide within
  // a group, since NvidiaReflex comes before VSync here. The suffix "@0" is dropped from the id,
  // while "@1" stays and keeps the two shadow rows apart.
  EXPECT_EQ(field_of_checks(analysis, "id"),
            (std::vector<std::string>{"cfg_NvidiaReflex", "cfg_VSync", "cfg_ShadowQuality@1",
                                      "cfg_MotionBlur", "cfg_MaxFpsInGame", "cfg_ShadowQuality",
                                      "cfg_MotionBlur", "cfg_AATechniquePreferred"}));
  EXPECT_EQ(
      field_of_checks(analysis, "status"),
      (std::vector<std::string>{"yellow", "yellow", "yellow", "yellow", "green", "green", "green", "gray"}));
  // The limit of 141 lies under the 144 Hz of the context, so the row is green. Its description is
  // the comment line above the setting.
  const Json& fps = analysis["checks"][4];
  EXPECT_EQ(fps["name"], "Límite de FPS en partida");
  EXPECT_EQ(fps["capped"], true);
  EXPECT_EQ(fps["cap_fps"], 141.0);
  EXPECT_EQ(fps["desc"], "Frame limit");
  EXPECT_EQ(analysis["checks"][2]["name"], "Sombras · ShadowQuality@1");
  // The upscaler rows are advice the optimisation leaves alone.
  EXPECT_EQ(analysis["checks"][7]["detail"],
            "Con una RTX, DLSS se ve más nítido que FSR. Opcional: si quieres, cámbialo a mano en el juego; "
            "«Optimizar» "
            "no lo toca.  [clave: AATechniquePreferred]");
  // This is the later MotionBlur line, set to On; the earlier Off gives the green row.
  EXPECT_EQ(analysis["checks"][3]["name"], "Desenfoque de movimiento · MotionBlur");
  EXPECT_EQ(
      analysis["checks"][1]["detail"],
      "Añade latencia. Con G-SYNC/FreeSync usa un límite de FPS bajo tus Hz en su lugar.  [clave: VSync]");
  // 16 render workers against 8 fast cores is red. The setting gets its own section and no row
  // among the checks.
  EXPECT_EQ(analysis["worker"]["status"], "red");
  EXPECT_EQ(analysis["snapshot"]["Hilos de render (RendererWorkerCount)"], "16");
  // Both MotionBlur lines share this label, and the later value replaces the earlier one.
  EXPECT_EQ(analysis["snapshot"]["Desenfoque de movimiento · MotionBlur"], "On");
  // The key of a fact is lowered and the quotes around its value are removed.
  EXPECT_EQ(analysis["facts"], *base::parse_json(R"({"gpuname":"RTX 4070"})"));
  EXPECT_EQ(analysis["render"]["upscaler"], "FSR");
  EXPECT_EQ(analysis["fps_cap"], 141.0);
  // All 11 settings are kept as entries, against 8 rows: the worker count, GPUName and AntiLag,
  // which is for another vendor, give none.
  EXPECT_EQ(analysis["entries"].size(), 11u);
}

TEST(ConfigJudgement, VendorRulesCountOnlyForTheirVendor) {
  const Json amd = judged(kFile, R"({"vendor":"amd"})");
  const std::vector<std::string> ids = field_of_checks(amd, "id");
  EXPECT_EQ(std::ranges::count(ids, "cfg_NvidiaReflex"), 0);
  EXPECT_EQ(std::ranges::count(ids, "cfg_AntiLag"), 1);
  // An empty vendor rules nothing out, so the Reflex row is there.
  const Json nobody = judged(kFile, R"({"vendor":""})");
  EXPECT_EQ(std::ranges::count(field_of_checks(nobody, "id"), "cfg_NvidiaReflex"), 1);
  // A context that is no object acts like an unknown vendor. Both the Reflex and the AntiLag rows
  // count, which makes 9 of the 11 settings.
  EXPECT_EQ(judged(kFile, "[]")["checks"].size(), 9u);
}

// The advised DLSS mode is written only when the file lists it among the setting's values; the row's
// note tells the player who changes it, the plan or the player.
TEST(ConfigJudgement, TheModeNotePromisesOptimizarOnlyWhenThePlanWritesIt) {
  struct Case {
    const char* file;
    bool written;
  };
  // The three files set the same value and differ in the list of allowed ones: it holds
  // "Balanced", is absent, or lacks "Balanced".
  for (const Case& c :
       {Case{"DLSSPerfMode = Quality // one of [Quality, Balanced, Ultra_Performance]\n", true},
        Case{"DLSSPerfMode = Quality\n", false},
        Case{"DLSSPerfMode = Quality // one of [Quality, Performance]\n", false}}) {
    const Json analysis = judged(c.file, R"({"vendor":"nvidia"})", "Balanced");
    ASSERT_EQ(analysis["checks"].size(), 1u) << c.file;
    const Json& row = analysis["checks"][0];
    EXPECT_EQ(row["status"], "yellow") << c.file;
    const std::string detail = row["detail"].get<std::string>();
    EXPECT_EQ(detail.find("«Optimizar» lo cambia") != std::string::npos, c.written) << detail;
    EXPECT_EQ(detail.find("Cámbialo en el menú del juego") != std::string::npos, !c.written) << detail;
    // The plan gets the same analysis and advice as the note, so a note that promises a change the
    // plan does not make fails here.
    const Json plan = build_game_config_plan(analysis, Json::object(), "Balanced");
    EXPECT_EQ(plan.size(), c.written ? 1u : 0u) << plan.dump();
  }
}

TEST(ConfigJudgement, TheFirstOccurrenceOfAKeyFeedsTheContext) {
  // "A" and "a" are one key once lowered, and the first value, 1, stays. "B" has no value and
  // yields an empty string rather than being left out.
  const Json cfg = config_key_values(parse_game_config_lines("A = 1\na = 2\nB = \n"));
  EXPECT_EQ(cfg, *base::parse_json(R"({"a":"1","b":""})"));
  const Json empty = judged("", "{}");
  EXPECT_EQ(empty["checks"], Json::array());
  EXPECT_EQ(empty["fps_cap"], nullptr);
  // Without a scale setting the render scale counts as 100.
  EXPECT_EQ(empty["render"], *base::parse_json(R"({"upscaler":null,"mode":null,"scale":100.0})"));
}

}  // namespace
}  // namespace vq::gamesettings
