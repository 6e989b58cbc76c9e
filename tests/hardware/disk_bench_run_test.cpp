#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/file_path.h"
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

std::filesystem::path temp_test_file() {
  return std::filesystem::path(std::getenv("TEMP")) / base::path_from_utf8(kBenchFileName);
}

bool gone_within(const std::filesystem::path& file, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::filesystem::exists(file) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return !std::filesystem::exists(file);
}

// The program ends while C: is measured (its file lies in TEMP): the test stops, removes its 512 MiB
// file and frees the drive before the exit goes on.
TEST(DiskBenchRun, AnExitStopsARunningTestAndRemovesItsFile) {
  _putenv_s("SystemDrive", "C:");
  SysinfoState state;
  *state.bench_drive.lock() = "C";
  std::thread test([&state] { disk_bench_thread("C", state); });
  while (!std::filesystem::exists(temp_test_file()) && state.bench_drive.snapshot())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  end_disk_test_at_exit(state);
  EXPECT_EQ(state.bench_drive.snapshot(), std::nullopt);
  test.join();
  EXPECT_FALSE(std::filesystem::exists(temp_test_file()));
  EXPECT_EQ(state.bench_error.snapshot(), "C: La prueba se detuvo porque el programa se cerró.");
}

// What a killed run left in TEMP is gone after the next start.
TEST(DiskBenchRun, TheNextStartRemovesAFileAKilledTestLeft) {
  _putenv_s("SystemDrive", "C:");
  std::ofstream(temp_test_file()) << "left by a run that was killed";
  ASSERT_TRUE(std::filesystem::exists(temp_test_file()));
  const std::filesystem::path data = std::filesystem::path(std::getenv("TEMP")) / "vq_left_test_data";
  remove_left_test_files(data);
  EXPECT_TRUE(gone_within(temp_test_file(), std::chrono::seconds(10)));
}

}  // namespace
}  // namespace vq::hardware
