#include "checks/check_facts.h"

#include <gtest/gtest.h>

#include "checks/ram_kit_speed.h"

namespace vq::checks {
namespace {

using base::Json;

TEST(CheckFacts, DualCcdX3dModels) {
  EXPECT_FALSE(is_dual_ccd_x3d("AMD Ryzen 7 7800X3D 8-Core Processor"));
  EXPECT_TRUE(is_dual_ccd_x3d("AMD Ryzen 9 9950X3D 16-Core Processor"));
  EXPECT_TRUE(is_dual_ccd_x3d("amd ryzen 9 7900x3d"));
}

TEST(CheckFacts, TheGameDisplayFromTheSetting) {
  const Json three =
      Json::array({Json{{"name", "\\\\.\\DISPLAY1"}, {"primary", false}, {"label", "LG UltraGear"}},
                   Json{{"name", "\\\\.\\DISPLAY2"}, {"primary", true}, {"label", "Dell S2721"}},
                   Json{{"name", "\\\\.\\DISPLAY3"}, {"primary", false}, {"label", "Monitor 3"}}});
  struct Case {
    std::optional<std::string> setting;
    std::size_t index;
    const char* reason;
  };
  const Case cases[] = {
      {"\\\\.\\display2", 1, "según el archivo de VQ: \\\\.\\display2"},
      {"1", 1, "según el archivo de VQ: monitor 1"},
      // Out of range as a number, so the label step finds the "3".
      {"3", 2, "según el archivo de VQ: 3"},
      {" 0", 1, "no se encontró en el archivo de VQ: se toma el monitor principal"},
      {"lg ultragear 27gp850", 0, "según el archivo de VQ: lg ultragear 27gp850"},
      {"DISPLAY9", 1, "no se encontró en el archivo de VQ: se toma el monitor principal"},
      {std::nullopt, 1, "no se encontró en el archivo de VQ: se toma el monitor principal"},
  };
  for (const Case& c : cases) {
    const auto choice = game_display_choice(three, c.setting);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->index, c.index) << c.setting.value_or("");
    EXPECT_EQ(choice->reason, c.reason);
  }
  EXPECT_EQ(game_display_choice(Json::array({three[0]}), std::string("2"))->reason, "es el único monitor");
  EXPECT_FALSE(game_display_choice(Json::array(), std::string("1")));
}

TEST(CheckFacts, RamKitSpeedFromPartNumbers) {
  struct Case {
    Json part;
    std::optional<std::uint32_t> speed;
  };
  const Case cases[] = {
      {"F5-6000J3038F16G", 6000},   {"  f5-6000j3038f16g ", 6000},    {"KF560C36-16", 6000},
      {"BL2K16G36C16U4B", 3600},    {"PVB532G600C36K", 6000},         {"CMK32GX5M2B6000C36", 6000},
      {"TF10D416G3200HC16F", 3200}, {"AX5U6000C3016G-DCLARBK", 6000}, {"F4-1333C9D-8GXL", std::nullopt},
      {"", std::nullopt},           {nullptr, std::nullopt},          {"M378A2K43EB1-CWE", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ram_kit_speed(Json{{"PartNumber", c.part}}), c.speed) << c.part;
}

}  // namespace
}  // namespace vq::checks
