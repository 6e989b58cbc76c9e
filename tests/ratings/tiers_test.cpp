/*
 * Checks that tier_name picks a tier by inclusive lower bounds, and that the cpu and gpu tables
 * place those bounds differently.
 */
#include "ratings/tiers.h"

#include <gtest/gtest.h>

namespace vq::ratings {
namespace {

TEST(TierName, EachSideHasItsOwnBounds) {
  // A score of 50 still earns Gama media on the cpu table, while 49.9 already falls to Gama de
  // entrada.
  const std::tuple<ScoreTable, double, const char*> cases[] = {
      {ScoreTable::cpu, 90, "Entusiasta"},        {ScoreTable::cpu, 89.9, "Gama alta"},
      {ScoreTable::cpu, 78, "Gama alta"},         {ScoreTable::cpu, 65, "Gama media-alta"},
      {ScoreTable::cpu, 50, "Gama media"},        {ScoreTable::cpu, 49.9, "Gama de entrada"},
      {ScoreTable::gpu, 75, "Entusiasta"},        {ScoreTable::gpu, 55, "Gama alta"},
      {ScoreTable::gpu, 40, "Gama media-alta"},   {ScoreTable::gpu, 28, "Gama media"},
      {ScoreTable::gpu, 27.9, "Gama de entrada"},
  };
  for (const auto& [table, score, tier] : cases) EXPECT_EQ(tier_name(table, score), tier) << score;
}

}  // namespace
}  // namespace vq::ratings
