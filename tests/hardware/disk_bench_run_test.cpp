#include <gtest/gtest.h>

#include "hardware/disk_bench.h"

namespace vq::hardware {
namespace {

TEST(DiskBenchRun, AMissingDriveFailsAtTheFirstOpenAndFreesTheTest) {
  SysinfoState state;
  *state.bench_drive.lock() = "Q";
  disk_bench_thread("Q", state);
  EXPECT_EQ(state.bench_drive.snapshot(), std::nullopt);
  EXPECT_EQ(state.bench_error.snapshot(),
            "Q: No se pudo crear el archivo de prueba (permiso o disco lleno).");
}

}  // namespace
}  // namespace vq::hardware
