/*
 * Checks the rows built from power data that has already been read, so no powercfg run is needed.
 * A table drives power_plan_row through combinations of plan, settings and hybrid processor,
 * comparing status, value, action label and part of the detail. The second test covers the smaller
 * rows and the hybrid processor test, mostly at their limits and with unread input.
 */
#include "checks/power_checks.h"

#include <gtest/gtest.h>

namespace vq::checks {
namespace {

using base::Json;

const PowerScheme kBalanced{"381b4222-f694-41f0-9685-ff5bb260df2e", "Equilibrado"};

// The arguments follow the order boost, PCIe, USB, disk. Cases that stand for unreadable settings
// pass an empty or partial list instead of calling this.
std::vector<PowerValue> values(std::uint32_t boost, std::uint32_t aspm, std::uint32_t usb,
                               std::uint32_t disk) {
  return {
      {"PERFBOOSTMODE", boost}, {"ASPM", aspm}, {std::string(kUsbSelectiveSuspend), usb}, {"DISKIDLE", disk}};
}

TEST(PowerChecks, TheStandardPlanRow) {
  struct Case {
    const char* name;
    std::optional<PowerScheme> scheme;
    std::vector<PowerValue> settings;
    bool hybrid;
    const char* status;
    const char* value;
    const char* fix;  // the fix's label, or "" for no action
    const char* detail_part;
  };
  // Disk idle alone never costs the green status: 1200 only adds an optional note, while PCIe and
  // USB at 1 turn the row yellow and are both named in the detail. The custom plan has an unknown
  // GUID and no hybrid flag, so its name is what marks it as a high performance plan. Missing
  // settings on Balanced stay green, since nothing bad was read, but a missing plan is yellow.
  const Case cases[] = {
      {"ready, with the optional disk", kBalanced, values(2, 0, 0, 1200), false, "green",
       "Equilibrado (turbo, PCIe y USB sin ahorro)", "",
       "Opcional: Apagar el disco duro tras (los discos se apagan y tardan en despertar)."},
      {"disk never off", kBalanced, values(2, 0, 0, 0), false, "green",
       "Equilibrado (turbo, PCIe y USB sin ahorro)", "", "sin ahorro de energía."},
      {"saving on PCIe and USB", kBalanced, values(2, 1, 1, 3600), false, "yellow", "Equilibrado",
       "Ajustar turbo, PCIe y USB",
       "Administración de energía del vínculo PCI Express (la tarjeta gráfica y el SSD NVMe entran en ahorro "
       "entre "
       "accesos); Suspensión selectiva de USB"},
      {"ultimate on a Core Ultra",
       PowerScheme{"e9a42b02-d5df-448d-aa00-03f14749eb61", "Máximo rendimiento"},
       {},
       true,
       "yellow",
       "Máximo rendimiento (afecta Thread Director)",
       "Cambiar a Equilibrado y ajustar PCIe/USB",
       "procesador híbrido"},
      {"a custom high plan on a Ryzen",
       PowerScheme{"11111111-2222-3333-4444-555555555555", "Mi alto rendimiento"}, values(0, 0, 0, 0), false,
       "yellow", "Mi alto rendimiento (afecta Thread Director)", "Cambiar a Equilibrado y ajustar PCIe/USB",
       "no hace falta en Windows 11. Además ahorra energía en: Modo"},
      {"power saver", PowerScheme{"a1841308-3541-4fab-bc81-f71556f20b4a", "Economizador"}, values(2, 0, 0, 0),
       false, "yellow", "Economizador", "Cambiar a Equilibrado y ajustar PCIe/USB", "El plan Economizador"},
      {"balanced, settings unreadable",
       kBalanced,
       {{"DISKIDLE", 60}},
       false,
       "green",
       "Equilibrado",
       "",
       "Plan Equilibrado activo"},
      {"nothing read at all",
       std::nullopt,
       {},
       false,
       "yellow",
       "Desconocido",
       "Ajustar turbo, PCIe y USB",
       "Usa Equilibrado"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json row = power_plan_row(c.scheme, c.settings, c.hybrid);
    EXPECT_EQ(row["status"], c.status);
    EXPECT_EQ(row["value"], c.value);
    // A null action has no label to read, so it is mapped to the empty text that the table uses
    // for "no fix".
    EXPECT_EQ(row["action"].is_null() ? std::string() : row["action"]["label"].get<std::string>(), c.fix);
    EXPECT_NE(row["detail"].get<std::string>().find(c.detail_part), std::string::npos) << row["detail"];
  }
  // The table can only show that a text is present. This shows that the optional note is absent
  // when the disk idle value is 0.
  EXPECT_EQ(
      power_plan_row(kBalanced, values(2, 0, 0, 0), false)["detail"].get<std::string>().find("Opcional"),
      std::string::npos);
}

TEST(PowerChecks, DualCcdX3dAndTheOtherRows) {
  EXPECT_EQ(x3d_driver_row(false)["action"]["target"], std::string(kAmdChipsetDriversUrl));
  EXPECT_EQ(x3d_driver_row(true)["cat"], "CPU, memoria y almacenamiento");
  EXPECT_EQ(x3d_power_plan_row(kBalanced)["status"], "green");
  // An unread plan still produces a row, with a question mark as its value and the switch to
  // Balanced on offer.
  const Json unknown = x3d_power_plan_row(std::nullopt);
  EXPECT_EQ(unknown["value"], "?");
  EXPECT_EQ(unknown["action"]["label"], "Cambiar a Equilibrado");

  // An unread limit gives no row at all, so the result must be tested before it is dereferenced.
  // The boundary is sharp: 99 is already red and only 100 is green here.
  EXPECT_FALSE(cpu_max_state_row(std::nullopt));
  EXPECT_EQ((*cpu_max_state_row(99))["value"], "99%");
  EXPECT_EQ((*cpu_max_state_row(99))["status"], "red");
  EXPECT_EQ((*cpu_max_state_row(100))["status"], "green");
  EXPECT_EQ(reboot_row(true)["value"], "Sí");

  // The Core Ultra name is enough without probe data, while the 13th generation name comes with
  // the probe's hybrid flag. For the AMD name the flag is disregarded even when true.
  EXPECT_TRUE(is_hybrid_intel("Intel(R) Core(TM) Ultra 7 265K", Json::object()));
  EXPECT_TRUE(is_hybrid_intel("13th Gen Intel(R) Core(TM) i7-13700K", Json{{"hybrid", true}}));
  EXPECT_FALSE(is_hybrid_intel("AMD Ryzen 7 7700X", Json{{"hybrid", true}}));
}

}  // namespace
}  // namespace vq::checks
