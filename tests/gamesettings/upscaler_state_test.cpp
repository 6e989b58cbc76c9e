/*
 * Passes parsed game settings to read_upscaler_state and compares the upscaler, mode and render
 * scale it reports with the expected JSON.
 */
#include "gamesettings/upscaler_state.h"

#include <gtest/gtest.h>

namespace vq::gamesettings {
namespace {

TEST(UpscalerState, ReadsTheTechniqueModeAndScale) {
  // A named mode brings its own scale, as Balanced gives 58. With the custom quality the mode is
  // null and resolutionmultiplier decides, so "80" gives 80. A multiplier of "0" counts as unset
  // and gives 100. Where both technique keys are present, the one ending in mp wins.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"aatechniquepreferred":"DLSS","dlssmodemp":"DLAA"})",
       R"({"upscaler":"DLSS","mode":"DLAA","scale":100.0})"},
      {R"({"aatechniquepreferred":"DLSS","dlssperfmodemp":"Balanced"})",
       R"({"upscaler":"DLSS","mode":"Equilibrado","scale":58.0})"},
      {R"({"aatechniquepreferredmp":"FSR","aatechniquepreferred":"DLSS",
           "amdsuperresolution2quality":"Ultra Performance"})",
       R"({"upscaler":"FSR","mode":"Ultra rendimiento","scale":33.3})"},
      {R"({"aatechniquepreferred":"SMAA","amdfidelityfx":"FSR_3"})",
       R"({"upscaler":"FSR","mode":null,"scale":100.0})"},
      {R"({"aatechniquepreferred":"XeSS","xessquality":"custom","resolutionmultiplier":"80"})",
       R"({"upscaler":"XeSS","mode":null,"scale":80.0})"},
      {R"({"aatechniquepreferred":"XeSS","xessquality":"Ultra_Quality_Plus"})",
       R"({"upscaler":"XeSS","mode":"Ultra calidad+","scale":85.0})"},
      {R"({"resolutionmultiplier":"0"})", R"({"upscaler":null,"mode":null,"scale":100.0})"},
      {R"({})", R"({"upscaler":null,"mode":null,"scale":100.0})"},
  };
  for (const auto& [cfg, render] : cases) {
    EXPECT_EQ(read_upscaler_state(*base::parse_json(cfg)), *base::parse_json(render)) << cfg;
  }
}

}  // namespace
}  // namespace vq::gamesettings
