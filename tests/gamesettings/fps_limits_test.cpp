/*
 * Turns lists of key/value entries into one frame cap and a list of explained hints. Both
 * functions take the entries and a settings object whose capfps member can switch limits off, and
 * fps_cap_hints also takes the monitor's rate, which V-Sync percentages are multiplied by. The
 * expected hints are compared as a whole, so their order and Spanish text count too.
 */
#include "gamesettings/fps_limits.h"

#include <gtest/gtest.h>

namespace vq::gamesettings {
namespace {

using base::Json;

// Keeps order and repeated keys, which one JSON object could not: VSync stands three times in a
// list below.
std::vector<Json> entries(std::initializer_list<std::pair<const char*, const char*>> lines) {
  std::vector<Json> list;
  for (const auto& [key, value] : lines) list.push_back(Json::object({{"key", key}, {"value", value}}));
  return list;
}

Json parsed(const char* text) { return *base::parse_json(text); }

TEST(FpsLimits, TheCapIsTheFirstPositiveLimit) {
  const std::vector<Json> file =
      entries({{"MaxFps", "0"}, {"FrameRateLimit", "120"}, {"MaxFpsInGame", "141"}});
  EXPECT_EQ(fps_cap(file, Json::object()), 120);
  EXPECT_EQ(fps_cap(entries({{"MaxFps", "0"}}), Json::object()), std::nullopt);
  // Only the text "false" removes the cap here; the JSON boolean on the next line leaves 120 in
  // force.
  EXPECT_EQ(fps_cap(file, parsed(R"({"capfps":"false"})")), std::nullopt);
  EXPECT_EQ(fps_cap(file, parsed(R"({"capfps":false})")), 120);
  EXPECT_TRUE(is_fps_cap_key("customframerate"));
}

TEST(FpsLimits, HintsNameWhereEachLimitComesFrom) {
  const std::vector<Json> file = entries({{"MaxFpsInGame", "141"},
                                          {"MaxFps", "0"},
                                          {"FrameRateLimit", "120"},
                                          {"MaxFpsMenu", "60"},
                                          {"MaxFpsOutOfFocus", "30"},
                                          {"VSync", "50%"},
                                          {"VSyncInMenu", " 100% (x)"},
                                          {"VSync", "Disabled"},
                                          {"VSync", "%50"}});
  // At 144 Hz, 50% gives 72 and " 100% (x)" gives 144. A limit of 0 is no limit, FrameRateLimit
  // adds nothing once MaxFpsInGame has given the in-game hint, and "Disabled" and "%50" hold no
  // share.
  EXPECT_EQ(fps_cap_hints(file, Json::object(), Json(144)), parsed(R"([
      {"fps":141.0,"src":"el límite de FPS en partida del juego"},
      {"fps":60.0,"src":"el límite de FPS del menú del juego"},
      {"fps":30.0,"src":"el límite de FPS del juego cuando no está en primer plano"},
      {"fps":72.0,"src":"el V-Sync del juego"},
      {"fps":144.0,"src":"el V-Sync del menú del juego"}])"));
  // With capfps off, five hints fall to two, as many as V-Sync alone gives.
  EXPECT_EQ(fps_cap_hints(file, parsed(R"({"capfps":"Off"})"), Json(144)).size(), 2u);
  // A rate of 0 or null leaves the percentages nothing to multiply, so 5 - 2 = 3 hints remain.
  EXPECT_EQ(fps_cap_hints(file, Json::object(), Json(0)).size(), 3u);
  EXPECT_EQ(fps_cap_hints(file, Json::object(), Json(nullptr)).size(), 3u);
  // A rate given as text keeps the V-Sync hints but counts as 0.
  EXPECT_EQ(fps_cap_hints(file, Json::object(), Json("144")).back()["fps"], 0.0);
}

// A V-Sync share too long for any number is the game's file speaking, not a reason to stop: the
// hint is still made, its rate beyond every finite one.
TEST(FpsLimits, AShareOfEndlessDigitsGivesAHintWithoutARate) {
  // The largest double has 309 digits, so 400 nines overflow it.
  const std::string digits(400, '9');
  const std::vector<Json> file = {Json::object({{"key", "VSync"}, {"value", digits + "%"}})};
  const Json hints = fps_cap_hints(file, Json::object(), Json(60));
  ASSERT_EQ(hints.size(), 1u);
  // JSON has no way to write infinity, hence null.
  EXPECT_TRUE(hints[0]["fps"].is_null());
  EXPECT_EQ(hints[0]["src"], "el V-Sync del juego");
}

}  // namespace
}  // namespace vq::gamesettings
