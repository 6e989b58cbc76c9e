/*
 * Checks what is derived from a processor or graphics card name: its score, its socket, the
 * upgrade advice and the upscaler it uses. Names come in as systems report them, with trademarks,
 * brand words and stray blanks, and normalisation brings them to one form. Scores come from two
 * ordered tables, where the first matching row decides, and rules for video memory and laptops
 * then adjust the result. Socket and score together select the advice text.
 */
#include "ratings/model_scores.h"

#include <gtest/gtest.h>

namespace vq::ratings {
namespace {

// One lookup and its result. An empty score means that no row may match, and a default vram means
// that no memory size is given.
struct ScoreCase {
  ScoreTable table;
  const char* name;
  VramSize vram;
  std::optional<double> score;
};

TEST(ModelScore, FirstMatchingRowWinsWithLowVramAndLaptopRules) {
  const ScoreCase cases[] = {
      {ScoreTable::cpu, "AMD Ryzen 7 9800X3D 8-Core Processor", {}, 97},
      {ScoreTable::cpu, "AMD Ryzen 9 9950X3D", {}, 97},  // not the 9950x3d2 row
      {ScoreTable::cpu, "AMD Ryzen 5 9600", {}, 67},
      {ScoreTable::cpu, "AMD Ryzen 5 9600X", {}, 69},
      {ScoreTable::cpu, "AMD Ryzen 9 9850X3D", {}, 100},
      {ScoreTable::cpu, "AMD Ryzen 5 1600", {}, 24},
      {ScoreTable::cpu, "Intel(R) Core(TM) i9-14900K", {}, 74},  // after 14900ks, before 14900
      {ScoreTable::cpu, "Intel(R) Core(TM) i7-14700K", {}, 72},
      {ScoreTable::cpu, "Intel Core i7-12700H", {}, 58 * 0.7},
      {ScoreTable::cpu, "Intel(R) Core(TM) i7-13700H", {}, 66 * 0.7},
      {ScoreTable::cpu, "Intel Core Ultra 7 265K", {}, 70},
      {ScoreTable::cpu, "Intel Core i5-8400", {}, 28},
      {ScoreTable::gpu, "NVIDIA GeForce RTX 4060 Ti", {true, 8}, 35.2},
      {ScoreTable::gpu, "NVIDIA GeForce RTX 4060 Ti", {true, 16}, 36.2},
      {ScoreTable::gpu, "NVIDIA GeForce RTX 4060 Ti", {}, 35.2},
      {ScoreTable::gpu, "NVIDIA GeForce RTX 5060 Ti", {true, 12.0}, 43.9},
      {ScoreTable::gpu, "NVIDIA GeForce RTX 5060 Ti", {true, 11.9}, 41.0},
      {ScoreTable::gpu, "AMD Radeon RX 9060 XT", {true, 8}, 37.3},
      {ScoreTable::gpu, "AMD Radeon RX 7900 XTX", {}, 73.1},
      {ScoreTable::gpu, "AMD Radeon RX 7900 XT", {}, 64.6},
      {ScoreTable::gpu, "NVIDIA GeForce RTX 4070 Laptop GPU", {}, 46.5 * 0.7},
      {ScoreTable::gpu, "NVIDIA GeForce RTX 4060 Laptop GPU", {}, 28.4 * 0.7},
      {ScoreTable::gpu, "NVIDIA GeForce GTX 1660 SUPER", {}, 13},
      {ScoreTable::gpu, "Intel(R) Arc(TM) B580 Graphics", {}, 30.3},
      {ScoreTable::gpu, "Intel Arc A380", {}, 9},
      {ScoreTable::gpu, "", {}, std::nullopt},
      {ScoreTable::gpu, "Microsoft Basic Display Adapter", {}, std::nullopt},
      {ScoreTable::cpu, "NVIDIA GeForce RTX 4090", {}, std::nullopt},
  };
  for (const ScoreCase& c : cases) {
    const std::optional<double> score = model_score(c.table, c.name, c.vram);
    // This stops the test on a mismatch, so the comparison below does not dereference an empty
    // expected score.
    ASSERT_EQ(score.has_value(), c.score.has_value()) << c.name;
    if (score) {
      // Products such as 58 * 0.7 are not exact in binary, so a few units in the last place are
      // tolerated.
      EXPECT_DOUBLE_EQ(*score, *c.score) << c.name;
    }
  }
}

TEST(ModelScore, TablesHoldEveryRow) {
  // The counts are fixed, so adding or removing a row means changing them here too.
  EXPECT_EQ(score_table_size(ScoreTable::cpu), 99u);
  EXPECT_EQ(score_table_size(ScoreTable::gpu), 73u);
}

TEST(ModelScore, NormalisationDropsTrademarksBrandsAndExtraBlanks) {
  EXPECT_EQ(normalised_model_name("AMD Ryzen 7 9800X3D 8-Core Processor"),
            "amd ryzen 7 9800x3d 8-core processor");
  EXPECT_EQ(normalised_model_name("Intel(R) Core(TM) i9-14900K"), "intel core i9-14900k");
  // Radeon, GeForce and NVIDIA are dropped, but amd and intel stay. A tab counts as a blank, and
  // runs shrink to one space.
  EXPECT_EQ(normalised_model_name("  AMD  Radeon\tRX 7900 XTX "), "amd rx 7900 xtx");
  EXPECT_EQ(normalised_model_name("NVIDIA® GeForce™ RTX 4060 Laptop GPU"), "rtx 4060 laptop gpu");
}

TEST(CpuPlatform, SocketFromTheModelName) {
  // A Ryzen name without a model number falls back to AM4, while an Intel generation outside the
  // known sockets gives nullopt. The 8600G belongs to AM5 although it is not an X3D part.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"AMD Ryzen 5 5600X", "AM4"},           {"AMD Ryzen 7 7800X3D", "AM5"},
      {"AMD Ryzen 5 8600G", "AM5"},           {"AMD Ryzen 7 PRO", "AM4"},
      {"Intel Core Ultra 9 285K", "LGA1851"}, {"Intel Core i5-12400F", "LGA1700"},
      {"Intel Core i7-9700K", std::nullopt},  {"", std::nullopt},
  };
  for (const auto& [name, platform] : cases) EXPECT_EQ(cpu_platform(name), platform) << name;
}

TEST(CpuUpgradeAdvice, BySocketAndScore) {
  // Shared by the sockets whose processor already scores high enough that an upgrade on the same
  // board is no longer advised.
  const std::string move =
      "pasar a la plataforma AM5 con un Ryzen 7 9800X3D / 9850X3D (lo más rápido para VQ)";
  // The AM4 limit is inclusive: 58 already means a new platform, and 57.9 still gets a same-socket
  // upgrade.
  EXPECT_EQ(cpu_upgrade_advice("AM4", 58), move);
  EXPECT_EQ(
      cpu_upgrade_advice("AM4", 57.9),
      "un Ryzen 7 5800X3D o 5700X3D (mismo socket AM4, la mejora más barata), o pasar a AM5 con un X3D");
  // On AM5 the advice is the same at both ends of the score range.
  EXPECT_EQ(cpu_upgrade_advice("AM5", 0),
            "un Ryzen 7 9800X3D / 9850X3D (mismo socket AM5, solo cambias el CPU)");
  EXPECT_EQ(cpu_upgrade_advice("AM5", 100),
            "un Ryzen 7 9800X3D / 9850X3D (mismo socket AM5, solo cambias el CPU)");
  // LGA1700 switches at 72, since 71 still gets a processor for the same board.
  EXPECT_EQ(cpu_upgrade_advice("LGA1700", 72), move);
  EXPECT_EQ(cpu_upgrade_advice("LGA1700", 71),
            "un Core i7-14700K / i9-14900K en tu misma placa, o pasar a AM5 con un Ryzen X3D (lo más rápido "
            "en VQ)");
  EXPECT_EQ(cpu_upgrade_advice("LGA1851", 76), move);
  EXPECT_EQ(cpu_upgrade_advice("LGA1851", 70),
            "un Core Ultra 7 270K Plus en tu misma placa, o un Ryzen X3D en AM5");
  EXPECT_EQ(cpu_upgrade_advice(std::nullopt, 90),
            "un CPU con más rendimiento por núcleo (idealmente un Ryzen X3D)");
  // A socket without advice of its own is treated like an unknown one, whatever the score.
  EXPECT_EQ(cpu_upgrade_advice("LGA1200", 90),
            "un CPU con más rendimiento por núcleo (idealmente un Ryzen X3D)");
}

TEST(CardUpscaler, FromTheCardName) {
  EXPECT_EQ(card_upscaler("AMD Radeon RX 7800 XT"), "FSR");
  // Lower case and a missing brand do not matter.
  EXPECT_EQ(card_upscaler("rx 7600"), "FSR");
  EXPECT_EQ(card_upscaler("Intel Arc B580"), "XeSS");
  EXPECT_EQ(card_upscaler("NVIDIA GeForce RTX 4070"), "DLSS");
}

}  // namespace
}  // namespace vq::ratings
