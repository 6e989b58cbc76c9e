/*
 * Checks the estimate of a monitor's delay, made from its name, its refresh rate and an optional
 * type chosen by the user. A valid choice decides the type, then the name or model, and otherwise
 * IPS is assumed; src tells which. Type and rate select a typical gray-to-gray time, and the total
 * adds half a frame, a processing time and half of that response.
 */
#include "hardware/panel_estimate.h"

#include <gtest/gtest.h>

namespace vq::hardware {
namespace {

using base::Json;

TEST(PanelEstimate, ModelRuleAt165Hz) {
  // Half a frame at 165 Hz is 1000 / 165 / 2 = 3.03 ms; with 0.8 of processing and half of 4.6 the
  // total is 6.13, shown as 6.1. Comparing the dump pins the key order too.
  const Json e = estimate_panel("LG ULTRAGEAR 27GP850", 165, std::nullopt);
  EXPECT_EQ(
      e.dump(),
      R"x({"name":"LG ULTRAGEAR 27GP850","hz":165,"type":"ips","type_label":"IPS","src":"modelo","ms":6.1,)x"
      R"x("scan":3.0,"proc":0.8,"gtg":4.6,"txt":"LG ULTRAGEAR 27GP850 · IPS (por modelo) a 165 Hz: barrido )x"
      R"x(3.0 + procesamiento 0.8 + respuesta 2.3 ms (GtG típico 4.6 ms)"})x");
}

TEST(PanelEstimate, NothingKnownIsAnAssumedIpsAt60Hz) {
  // None of these names gives a type, and a null rate is computed as 60 Hz (half a frame is 8.3
  // ms) while hz stays null in the result.
  for (const Json& name : {Json(nullptr), Json("   "), Json(42)}) {
    const Json e = estimate_panel(name, nullptr, std::nullopt);
    EXPECT_EQ(e["type"], "ips");
    EXPECT_EQ(e["src"], "supuesto");
    EXPECT_EQ(e["scan"], 8.3);
    EXPECT_EQ(e["ms"], 13.1);
    EXPECT_EQ(e["gtg"], 8.0);
    EXPECT_EQ(e["hz"], nullptr);
  }
  EXPECT_EQ(
      estimate_panel(nullptr, nullptr, std::nullopt)["txt"],
      "monitor · IPS (supuesto: elige el tipo en Inicio → Tu equipo → Monitores) a 60 Hz: barrido 8.3 + "
      "procesamiento 0.8 + "
      "respuesta 4.0 ms (GtG típico 8 ms)");
  EXPECT_TRUE(estimate_panel(42, 0, std::nullopt)["txt"].get<std::string>().starts_with("42 · IPS"));
}

TEST(PanelEstimate, TypeByNameModelAndTelevision) {
  struct Case {
    const char* name;
    const char* type;
    const char* source;
  };
  // Near pairs mark where a rule ends: one more letter turns AW3425DW into another type, and a
  // leading X keeps the C27G2 rule from matching.
  const Case cases[] = {
      {"Samsung Odyssey oled G8", "oled", "nombre"},
      {"LG OLED TV", "tv_oled", "nombre"},
      {"LG TV SSCR2", "tv_oled", "nombre"},
      {"Living room SAMSUNG", "tv_lcd", "nombre"},
      {"Samsung Odyssey G7", "va", "modelo"},
      {"BenQ ZOWIE XL2566K", "tn", "modelo"},
      {"AW3425DW", "oled", "modelo"},
      {"AW3425DWM", "va", "modelo"},  // the OLED rule needs no M after it
      {"C27G2 ", "va", "modelo"},
      {"XC27G2", "ips", "supuesto"},  // "^C2" only at the start of the name
      {"GIGABYTE G27Q", "ips", "modelo"},
      {"GIGABYTE G27QC", "va", "modelo"},
      {"Unknown 24", "ips", "supuesto"},
      {"ABC\nC24G1", "ips", "supuesto"},  // "^" is the start of the whole name, not of a line
  };
  for (const Case& c : cases) {
    const Json e = estimate_panel(c.name, 144, std::nullopt);
    EXPECT_EQ(e["type"], c.type) << c.name;
    EXPECT_EQ(e["src"], c.source) << c.name;
  }
}

TEST(PanelEstimate, TheUsersChoiceWinsWhenItIsATypeKey) {
  const Json e = estimate_panel("ASUS PG27AQDM", 240, std::string("ips"));
  EXPECT_EQ(e["type"], "ips");
  EXPECT_EQ(e["src"], "manual");
  EXPECT_NE(e["txt"].get<std::string>().find("(elegido por ti)"), std::string::npos);
  // Keys are matched exactly, so an upper-case IPS is ignored and the model decides again.
  for (const char* ignored : {"IPS", "", "plasma"}) {
    EXPECT_EQ(estimate_panel("ASUS PG27AQDM", 240, std::string(ignored))["type"], "oled") << ignored;
  }
}

TEST(PanelEstimate, RefreshTiersAndRounding) {
  struct Case {
    Json hz;
    double gtg;
  };
  // A bound belongs to the faster tier: 300 gives 2.8 but 299.9 gives 3.6. A rate held as text
  // lands in the slowest tier, like 0.
  const Case cases[] = {{300, 2.8},   {299.9, 3.6}, {200, 3.6},  {120, 4.6},
                        {119.9, 8.0}, {0, 8.0},     {"144", 8.0}};
  for (const Case& c : cases)
    EXPECT_EQ(estimate_panel("Monitor", c.hz, std::nullopt)["gtg"], c.gtg) << c.hz.dump();

  const Json va = estimate_panel("Samsung Odyssey G7", 360, std::nullopt);
  EXPECT_EQ(va["gtg"], 4.5);
  EXPECT_EQ(va["ms"], 5.1);
  // Half of 4.5 is 2.25, an exact tie that goes to the even digit, 2.2; rounding ties up would
  // give 2.3.
  EXPECT_NE(va["txt"].get<std::string>().find("respuesta 2.2 ms (GtG típico 4.5 ms)"), std::string::npos);
  EXPECT_NE(estimate_panel("Monitor", 143.856, std::nullopt)["txt"].get<std::string>().find("a 143.856 Hz"),
            std::string::npos);
  // A floating rate keeps its decimal part in the text, whereas the integer 165 above prints
  // without one.
  EXPECT_NE(estimate_panel("Monitor", 144.0, std::nullopt)["txt"].get<std::string>().find("a 144.0 Hz"),
            std::string::npos);
}

TEST(PanelTables, LabelsAndTimings) {
  EXPECT_EQ(panel_type_label("tv_oled"), "TV OLED");
  EXPECT_EQ(panel_type_label("crt"), "crt");
  EXPECT_EQ(panel_timing("tv_lcd")->processing, 3.5);
  EXPECT_EQ(panel_timing("va")->gtg[3], 12.0);
  EXPECT_EQ(panel_timing("OLED"), std::nullopt);
}

}  // namespace
}  // namespace vq::hardware
