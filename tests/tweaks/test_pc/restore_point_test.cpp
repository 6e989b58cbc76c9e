// Restore points through the PowerShell of the test PC.
#include "tweaks/restore_point.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "base/clock.h"
#include "test_pc.h"

namespace vq::tweaks {
namespace {

using base::Json;

void write(const char* file, const std::string& text) {
  std::ofstream(test::store_folder() / file, std::ios::binary | std::ios::trunc) << text;
}

Json wait_for_creation(RestorePointState& state) {
  for (int i = 0; i < 200 && state.lock()->busy; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return restorepoint_view(state, base::now_unix_secs());
}

TEST(RestorePointOnPc, CreatesOneAndReadsItsAge) {
  write("restorepoint.txt", "");
  write("checkpoint.txt", "wait 1\n");
  RestorePointState state;
  const Json first = restorepoint_view(state, base::now_unix_secs());
  EXPECT_EQ(first["last"], nullptr);
  EXPECT_EQ(first["recent"], false);

  EXPECT_EQ(api_restorepoint(state)["msg"],
            "Creando el punto de restauración… (tarda de 20 segundos a un par de minutos)");
  EXPECT_EQ(api_restorepoint(state),
            (Json{{"ok", true}, {"running", true}, {"msg", "Ya se está creando el punto de restauración."}}));
  const Json busy = restorepoint_view(state, base::now_unix_secs());
  EXPECT_EQ(busy["running"], true);
  EXPECT_EQ(busy["msg"], "");

  const Json done = wait_for_creation(state);
  EXPECT_EQ(done["running"], false);
  EXPECT_EQ(done["msg"], "Punto de restauración creado.");
  EXPECT_EQ(done["last"]["desc"], "VQ Control - antes de optimizar");
  EXPECT_EQ(done["age_min"], 0);
  EXPECT_EQ(done["recent"], true);
}

TEST(RestorePointOnPc, AFailureSaysWhyAndWhatToCheck) {
  write("restorepoint.txt", "2026-12-28 21:15\t121\tAntes de instalar un driver\n");
  write("checkpoint.txt", "La protección del sistema está desactivada.\n");
  RestorePointState state;
  const Json old = restorepoint_view(state, base::now_unix_secs());
  EXPECT_EQ(old["age_min"], 121);
  EXPECT_EQ(old["recent"], false);
  (void)api_restorepoint(state);
  const Json failed = wait_for_creation(state);
  EXPECT_EQ(failed["msg"],
            "No se pudo crear el punto de restauración (La protección del sistema está desactivada.). Revisa "
            "que la "
            "Protección del sistema esté activada en Windows (Crear un punto de restauración → Configurar).");
  EXPECT_EQ(failed["last"]["desc"], "Antes de instalar un driver");
  write("checkpoint.txt", "");
}

}  // namespace
}  // namespace vq::tweaks
