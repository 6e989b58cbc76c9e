/*
 * Feeds captured powercfg text to the parsers and checks what they extract, in Spanish and English
 * wording. The parsers separate "no usable value" from a real zero, and plan_setting_of also
 * weighs the exit code. The remaining tests cover how a plan is recognised as a performance plan
 * and how label notes are joined. No process is started.
 */
#include "checks/power_plans.h"

#include <gtest/gtest.h>

namespace vq::checks {
namespace {

TEST(PowerPlans, TheActiveSchemeIsLowerCasedAndItsNameIsTheShortestParentheses) {
  const auto scheme = parse_active_scheme(
      "GUID del plan de energía: 381B4222-F694-41F0-9685-FF5BB260DF2E  (Equilibrado) (extra)\r\n");
  ASSERT_TRUE(scheme);
  EXPECT_EQ(scheme->guid, "381b4222-f694-41f0-9685-ff5bb260df2e");
  EXPECT_EQ(scheme->name, "Equilibrado");
  // Empty parentheses still count as a match, giving a scheme with an empty name rather than no
  // scheme.
  EXPECT_EQ(parse_active_scheme("Power Scheme GUID: 8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c ()")->name, "");
  EXPECT_FALSE(parse_active_scheme("El sistema no puede encontrar el archivo."));
}

TEST(PowerPlans, HexValuesAreTheLastTwoIndexes) {
  const std::string query =
      "  Id. de configuración de energía: 0x00000000\r\n"
      "  Índice de configuración de corriente alterna actual: 0x00000064\r\n"
      "  Índice de configuración de corriente continua actual: 0x00000050\r\n";
  // The first hex number belongs to another line and is passed over; the last two are 0x64 = 100
  // and 0x50 = 80. A single index gives nothing, so a caller never gets half a pair.
  EXPECT_EQ(powercfg_hex_values(query), (std::pair<std::int64_t, std::int64_t>{100, 80}));
  EXPECT_FALSE(powercfg_hex_values("Current AC Power Setting Index: 0x00000002"));
  EXPECT_FALSE(powercfg_hex_values("0x12 0x34"));
}

TEST(PowerPlans, TheAcIndexLineInBothWordings) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> ac;
  };
  // An index of 0 is a real answer and differs from nullopt. A DC line alone is not taken for AC.
  // 0x1FFFFFFFF needs 33 bits, so it is rejected instead of being cut down to 32.
  const Case cases[] = {
      {"    Current AC Power Setting Index: 0x00000001\r\n    Current DC Power Setting Index: 0x00000000\r\n",
       1},
      {"    Índice de configuración de corriente alterna actual: 0x00000003\n", 3},
      {"    Índice CA actual: 0x00000000\n", 0},
      {"    Current DC Power Setting Index: 0x00000001\n", std::nullopt},
      // A marked line without digits is passed over for the next one.
      {"Current AC Power Setting Index: 0x\nCurrent AC Power Setting Index: 0x00000002\n", 2},
      {"Current AC Power Setting Index: 0x1FFFFFFFF\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(powercfg_ac_index(c.text), c.ac) << c.text;
}

// Only powercfg's own refusal says the plan lacks a setting; a run that did not start, was stopped
// or printed no index leaves it unknown.
TEST(PowerPlans, ASettingQueryTellsAMissingSettingFromAFailedRead) {
  using Read = PlanSetting::Read;
  struct Case {
    int code;
    const char* text;
    Read read;
    std::uint32_t ac;
  };
  const Case cases[] = {
      {0, "    Current AC Power Setting Index: 0x00000001\n", Read::value, 1},
      {1, "No existe ningún plan de energía, subgrupo ni configuración con ese GUID o alias.",
       Read::not_in_plan, 0},
      {-1, "", Read::failed, 0},
      {-1, "    Current AC Power Setting Index: 0x00000001\n", Read::failed, 0},
      {0, "Acceso denegado.", Read::failed, 0},
  };
  for (const Case& c : cases) {
    // The exit code is judged before the text: with -1 even a well-formed index line counts as
    // failed. Outside Read::value the ac field is 0, which looks like a real index, so read has to
    // be checked first.
    const PlanSetting setting = plan_setting_of(c.code, c.text);
    EXPECT_EQ(setting.read, c.read) << c.code << " " << c.text;
    EXPECT_EQ(setting.ac, c.ac) << c.code << " " << c.text;
  }
}

TEST(PowerPlans, PerformancePlansByGuidThenName) {
  struct Case {
    std::optional<std::string> guid;
    std::optional<std::string> name;
    bool performance;
  };
  // A known GUID decides before the name: Balanced stays false even when called "alto
  // rendimiento". The name counts when the GUID is unknown or absent. GUIDs are compared in lower
  // case only, so the upper-case one with a neutral name is false; parse_active_scheme delivers
  // them lower-cased.
  const Case cases[] = {
      {"381b4222-f694-41f0-9685-ff5bb260df2e", "alto rendimiento", false},
      {"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c", "Mi plan", true},
      {"e9a42b02-d5df-448d-aa00-03f14749eb61", std::nullopt, true},
      {"11111111-2222-3333-4444-555555555555", "Bitsum Highest Performance", true},
      {std::nullopt, "ExitLag", true},
      {std::nullopt, "Máximo rendimiento", true},
      {"8C5E7FDA-E8BF-4A96-9A85-A6E23A8C635C", "Personal", false},
      {std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(is_performance_plan(c.guid, c.name), c.performance) << c.name.value_or("");
}

TEST(PowerPlans, LabelNotesJoin) {
  EXPECT_EQ(join_label_notes({{"a", "b"}, {"c", "d"}}), "a (b); c (d)");
  EXPECT_EQ(join_label_notes({}), "");
}

}  // namespace
}  // namespace vq::checks
