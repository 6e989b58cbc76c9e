#include "gamesettings/dlss_costs.h"

#include <gtest/gtest.h>

namespace vq::gamesettings {
namespace {

TEST(DlssCosts, GenerationComesFromFourDigitModelNumbers) {
  EXPECT_EQ(rtx_generation("NVIDIA GeForce RTX 4070 Ti"), 40u);
  EXPECT_EQ(rtx_generation("rtx  3060"), 30u);
  EXPECT_EQ(rtx_generation("GeForce GTX 1080"), 50u);
  EXPECT_EQ(rtx_generation("RTX 506"), 50u);
}

TEST(DlssCosts, TiAndSuperVariantsDoNotMatchTheBaseRow) {
  const GpuPresetCosts& rtx3070 = kGpuPresetCostTable[2];
  EXPECT_TRUE(gpu_row_matches("nvidia geforce rtx 3070", rtx3070));
  EXPECT_FALSE(gpu_row_matches("nvidia geforce rtx 3070 ti", rtx3070));
  EXPECT_FALSE(gpu_row_matches("rtx 3070 super", rtx3070));
}

TEST(DlssCosts, CostsFollowTheTableAndItsInterpolation) {
  // An exact row at its three reference sizes.
  EXPECT_DOUBLE_EQ(preset_gpu_cost('K', "RTX 4080", std::nullopt, 2073600), 0.47);
  EXPECT_DOUBLE_EQ(preset_gpu_cost('K', "RTX 4080", std::nullopt, 3686400), 0.71);
  EXPECT_DOUBLE_EQ(preset_gpu_cost('L', "RTX 4080", std::nullopt, 8294400), 2.51);
  // J lies 0.3 of the way from E/F to K.
  EXPECT_NEAR(preset_gpu_cost('J', "RTX 4080", std::nullopt, 2073600), 0.2 + 0.3 * (0.47 - 0.2), 1e-12);
  // Below 1080p the line from 1080p to 1440p carries on down.
  EXPECT_NEAR(preset_gpu_cost('M', "RTX 4080", std::nullopt, 1036800), 0.54 - 0.38 * 1036800 / 1612800,
              1e-12);
  // The 3070 Ti is unplaced without a score: the middle row of generation 30 is the 3070.
  EXPECT_DOUBLE_EQ(preset_gpu_cost('E', "RTX 3070 Ti", std::nullopt, 2073600), 0.43);
  EXPECT_DOUBLE_EQ(preset_gpu_cost('F', "RTX 2060", std::nullopt, 2073600), 0.41);
}

}  // namespace
}  // namespace vq::gamesettings
