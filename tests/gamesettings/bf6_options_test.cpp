/*
 * Checks the option table, the Spanish labels shown for option values, and the shape of a check
 * row. The labels depend on the key as well as on whether the option is a level, so the cases pair
 * the same numbers with different keys.
 */
#include "gamesettings/bf6_options.h"

#include <gtest/gtest.h>

#include <set>

namespace vq::gamesettings {
namespace {

TEST(Bf6Options, TheTableHoldsEachOptionOnce) {
  const auto options = bf6_options();
  ASSERT_EQ(options.size(), 34u);
  std::set<std::string_view> keys;
  // The set drops repeated keys, so 34 keys for 34 options means that none appears twice.
  for (const Bf6Option& option : options) keys.insert(option.key);
  EXPECT_EQ(keys.size(), 34u);
  EXPECT_EQ(options.front().key, "GstRender.FutureFrameRendering");
  EXPECT_EQ(options[1].vendor, "nvidia");
  EXPECT_EQ(options.back().key, "GstAudio.Volume_Tinnitus");
}

TEST(Bf6Options, ValueLabels) {
  struct Case {
    const char* key;
    bool level;
    double value;
    const char* text;
  };
  // A level without a name is shown as its number, as with 7, while -1 reads as the lowest level.
  // Level 0 is "Bajo" for some keys and "Apagado" for others, and level 1 of TransparentShadows is
  // "Activado". Among the non-level options, 0.5 becomes "50 %" for motion blur, and a VSync value
  // as small as 0.0000001 counts as off.
  const std::vector<Case> cases{
      {"GstRender.ShadowQuality", true, 2, "Alto"},
      {"GstRender.ShadowQuality", true, 0, "Bajo"},
      {"GstRender.ShadowQuality", true, 7, "7"},
      {"GstRender.ShadowQuality", true, -1, "Bajo"},
      {"GstRender.ScreenSpaceReflections", true, 0, "Apagado"},
      {"GstRender.AmbientOcclusion", true, 0, "Apagado"},
      {"GstRender.ReflectionQuality", true, 0, "Bajo"},
      {"GstRender.TransparentShadows", true, 1, "Activado"},
      {"GstRender.TransparentShadows", true, 2, "Alto"},
      {"GstRender.RaytracingAmbientOcclusion", true, 1, "Activado"},
      {"GstRender.RaytracingAmbientOcclusion", true, 0, "Apagado"},
      {"GstRender.MotionBlurWorld", false, 0.5, "50 %"},
      {"GstRender.MotionBlurWorld", false, 0.55, "55 %"},
      {"GstAudio.Volume_Tinnitus", false, 0, "Apagado (0 %)"},
      {"GstRender.VSyncMode", false, 1, "Activado"},
      {"GstRender.VSyncMode", false, 2, "Activado (2)"},
      {"GstRender.VSyncMode", false, 0.0000001, "Apagado"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bf6_option_label(c.key, c.level, c.value), c.text) << c.key << " " << c.value;
}

TEST(Bf6Options, CheckRowsCarryProsAndConsOnlyWhenThereAreAny) {
  const base::Json bare =
      bf6_config_check_row("bf6:x", "X", common::CheckStatus::green, "Bajo", "Bajo", "", nullptr, {}, {});
  // With both lists empty the row has eight fields, without "pros" and "cons".
  EXPECT_EQ(bare.size(), 8u);
  EXPECT_EQ(bare["cat"], "Battlefield 6 / REDSEC: archivo de configuración");
  const std::vector<std::string_view> pros{"↑ FPS"};
  const base::Json with =
      bf6_config_check_row("bf6:x", "X", common::CheckStatus::red, "Alto", "Bajo", "", nullptr, pros, {});
  EXPECT_EQ(base::json_compact(with["pros"]), R"(["↑ FPS"])");
  // One list with content brings in both fields, the other as an empty array.
  EXPECT_EQ(base::json_compact(with["cons"]), "[]");
}

}  // namespace
}  // namespace vq::gamesettings
