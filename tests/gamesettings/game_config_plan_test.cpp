/*
 * Derives proposed changes from an analysis. The first tests ask plan_target_value for the target
 * of a single rule, given an entry's value, its options or range, facts about the PC and sometimes
 * an advised mode. The later ones pass a whole analysis to build_game_config_plan, which joins
 * rule targets, the frame limit and the render thread count into a list with the uid, old value
 * and new value of each change.
 */
#include "gamesettings/game_config_plan.h"

#include <gtest/gtest.h>

namespace vq::gamesettings {
namespace {

using base::Json;

// Null options or range mean that the file states none, which makes a rule fall back on the form
// of the value itself. The key doubles as the uid.
Json entry(const char* value, Json options = nullptr, Json range = nullptr, const char* key = "K") {
  return Json::object({{"key", key},
                       {"uid", key},
                       {"value", value},
                       {"options", std::move(options)},
                       {"range", std::move(range)}});
}
Json list(std::initializer_list<const char*> items) {
  Json out = Json::array();
  for (const char* item : items) out.push_back(item);
  return out;
}
Json range(double low, double high) { return Json::array({low, high}); }

// Shows "-" where the rule proposes no target, so that both outcomes can be compared as text.
std::string target(const char* rule, const Json& e, const Json& context = Json::object(),
                   std::optional<std::string> advice = std::nullopt) {
  return plan_target_value(rule, e, context, advice).value_or("-");
}

TEST(GameConfigPlan, TargetsOfTheRules) {
  // The lowest level wins wherever it stands in the list, here last.
  EXPECT_EQ(target("shadow", entry("High", list({"Low", "Very_Low", "Off"}))), "Off");
  // Medium is lower than High but is no low level, so nothing is proposed.
  EXPECT_EQ(target("shadow", entry("High", list({"Medium", "High"}))), "-");
  // Without options the lower end of the range is the target.
  EXPECT_EQ(target("shadow", entry("2", nullptr, range(0, 4))), "0");
  EXPECT_EQ(target("corpses", entry("Big", list({"Small", "Tiny"}))), "Tiny");
  // Off is passed over here in favour of Low, unlike in the shadow rule above.
  EXPECT_EQ(target("corpses", entry("Big", list({"Off", "Low"}))), "Low");
  // The target takes the spelling of the file's option, even where the value already means the
  // same.
  EXPECT_EQ(target("vsync", entry("OFF", list({"On", "Off"}))), "Off");
  EXPECT_EQ(target("vsync", entry("Enabled")), "Disabled");
  EXPECT_EQ(target("shaderpre", entry("false")), "true");
  // "2" is neither on nor off, so it has no opposite to switch to.
  EXPECT_EQ(target("vsync", entry("2")), "-");
  EXPECT_EQ(target("reflex", entry("Enabled", list({"Disabled", "Enabled + Boost"}))), "Enabled + Boost");
  EXPECT_EQ(target("upmode", entry("Quality", list({"Quality", "Ultra_Performance"}))), "Ultra_Performance");
  // Without the fastest mode among the options there is no target, unless advice names a mode that
  // the options do hold, as in the next case.
  EXPECT_EQ(target("upmode", entry("Quality", list({"Quality", "Balanced"}))), "-");
  EXPECT_EQ(target("upmode", entry("Quality", list({"Quality", "Balanced"})), Json::object(), "Balanced"),
            "Balanced");
  EXPECT_EQ(target("fidelityfx", entry("Off", list({"FSR 3", "FSR 3.1"}))), "FSR 3.1");
  EXPECT_EQ(target("display", entry("Windowed", list({"Windowed", "Fullscreen"}))), "Fullscreen");
  EXPECT_EQ(target("texfilter", entry("2x", list({"2x", "16x"}))), "16x");
  EXPECT_EQ(target("stlod", entry("0", nullptr, range(0, 2))), "1");
  EXPECT_EQ(target("sunclip", entry("2048", nullptr, range(256, 4096))), "512");
  // The number of decimals follows the current value: "1" gives "0.5" and "0.90" gives "0.50". A
  // value already at 0.5 gives nothing.
  EXPECT_EQ(target("corpsecull", entry("1", nullptr, range(0, 1))), "0.5");
  EXPECT_EQ(target("corpsecull", entry("0.90", nullptr, range(0, 1))), "0.50");
  EXPECT_EQ(target("corpsecull", entry("0.5", nullptr, range(0, 1))), "-");
  EXPECT_EQ(target("refresh", entry("60")), "-");
}

// "one of [On, Off]" gives the values On and Off, never "Off]".
TEST(GameConfigPlan, OptionsLoseTheirBrackets) {
  const Json bracketed = entry("On", list({"[On", "Off]"}));
  EXPECT_EQ(entry_options(bracketed), (std::vector<std::string>{"On", "Off"}));
  EXPECT_EQ(target("vsync", bracketed), "Off");
  // A single option carries both brackets, and both are removed.
  EXPECT_EQ(entry_options(entry("x", list({"[Only]"}))), (std::vector<std::string>{"Only"}));
  // A range with one null end counts as no range at all.
  EXPECT_EQ(entry_range(entry("x", nullptr, Json::array({1.0, nullptr}))), std::nullopt);
}

TEST(GameConfigPlan, GraphicsMemoryTargetsKeepTheirFraction) {
  const Json peak = Json::object({{"vram_peak_pct", 95}});
  // The goal is 80%, or 75% once the measured peak is 95%, in the form of the current value:
  // "0.85" becomes "0.80" and "90" becomes "80". "0.9" still becomes "0.75", as one decimal could
  // not hold it, and "1" is read as the whole memory, not as 1%.
  EXPECT_EQ(target("vram", entry("0.9")), "0.8");
  EXPECT_EQ(target("vram", entry("0.85")), "0.80");
  EXPECT_EQ(target("vram", entry("0.9"), peak), "0.75");
  EXPECT_EQ(target("vram", entry("90")), "80");
  EXPECT_EQ(target("vram", entry("90"), peak), "75");
  EXPECT_EQ(target("vram", entry("1")), "0.8");
  // A goal of 0.8 lies below the file's minimum of 0.85 and is dropped, not raised to the minimum.
  EXPECT_EQ(target("vram", entry("0.9", nullptr, range(0.85, 1))), "-");
}

TEST(GameConfigPlan, SwitchWordsKeepTheValuesCase) {
  // The new word copies capitals from the old one, spaces around it are ignored, and digits are
  // answered with digits.
  const std::tuple<const char*, bool, const char*> cases[] = {
      {"Enabled", false, "Disabled"}, {"TRUE", false, "FALSE"}, {"True", false, "False"},
      {" on ", false, "off"},         {"0", true, "1"},         {"2", false, "-"},
  };
  for (const auto& [value, on, word] : cases)
    EXPECT_EQ(switch_word_like(value, on).value_or("-"), word) << value;
}

TEST(GameConfigPlan, BuildsRuleFrameLimitAndRenderThreadItems) {
  const Json analysis = *base::parse_json(R"j({
    "entries":[
      {"key":"VSync","uid":"VSync","value":"Enabled","options":null,"range":null},
      {"key":"ShadowQuality","uid":"ShadowQuality","value":"High","options":["Low","High"],"range":null},
      {"key":"MaxFpsInGame","uid":"MaxFpsInGame","value":"141","options":null,"range":[0.0,1000.0]},
      {"key":"RendererWorkerCount","uid":"RendererWorkerCount","value":"16","options":null,"range":[-1.0,16.0]},
      {"key":"DLSSModel","uid":"DLSSModel","value":"Transformer","options":["CNN","Transformer"],"range":null},
      {"key":"VSync","uid":"VSync","value":"Off","options":null,"range":null}],
    "checks":[
      {"id":"cfg_VSync","rule":"vsync","status":"yellow","name":"V-Sync"},
      {"id":"cfg_ShadowQuality","rule":"shadow","status":"yellow","name":"Sombras"},
      {"id":"cfg_DLSSModel","rule":"dlssmodel","status":"yellow","name":"Modelo"},
      {"id":"cfg_Gone","rule":"shadow","status":"yellow","name":"x"}],
    "fps_cap":141.0,
    "worker":{"key":"RendererWorkerCount","status":"green"}})j");
  // worker_always brings in the render thread item although the worker's status is green.
  const Json plan =
      build_game_config_plan(analysis, *base::parse_json(R"j({"worker_rec":7,"worker_always":true})j"));
  // Three yellow checks leave no item: the last VSync entry is already Off and outweighs the
  // first, the dlssmodel rule proposes nothing, and cfg_Gone has no entry. The frame limit goes to
  // the top of its range, 1000.
  EXPECT_EQ(plan, *base::parse_json(R"j([
    {"uid":"ShadowQuality","label":"Sombras","from":"High","to":"Low","rule":"shadow","key":"ShadowQuality"},
    {"uid":"MaxFpsInGame","label":"Límite de FPS en partida","from":"141","to":"1000"},
    {"uid":"RendererWorkerCount","label":"Hilos de render (RendererWorkerCount)","from":"16","to":"7"}])j"));
  // Without a recommendation there is no render thread item; without a cap no frame-limit item.
  Json uncapped = analysis;
  uncapped["fps_cap"] = 0;
  // Only the shadow item is left of the three.
  EXPECT_EQ(
      build_game_config_plan(uncapped, *base::parse_json(R"j({"worker_rec":null,"worker_always":true})j"))
          .size(),
      1u);
}

// With the switch set to 0 the number in MaxFps no longer matters, so it keeps its 141 and can
// apply again when the switch is turned back on.
TEST(GameConfigPlan, ACapFpsSwitchIsTheOnlyFrameLimitChanged) {
  const Json analysis = *base::parse_json(R"j({
    "entries":[
      {"key":"CapFPS","uid":"CapFPS","value":"1","options":null,"range":null},
      {"key":"MaxFps","uid":"MaxFps","value":"141","options":null,"range":[0.0,1000.0]}],
    "checks":[],"fps_cap":141.0,"worker":null})j");
  EXPECT_EQ(build_game_config_plan(analysis, Json::object()), *base::parse_json(R"j([
    {"uid":"CapFPS","label":"Límite de FPS en partida (CapFps)","from":"1","to":"0"}])j"));
}

}  // namespace
}  // namespace vq::gamesettings
