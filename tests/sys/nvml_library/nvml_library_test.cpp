// The NVIDIA library opened for real, from the stand-in that lies beside this program.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sys/nvml.h"

namespace vq::sys {
namespace {

TEST(NvmlLibrary, OpensTheLibraryBesideTheProgram) {
  _putenv_s("VQ_NVML_STANDIN", "gpus=2,pids=4100+4200");
  Nvml nvml = nvml_open();
  ASSERT_TRUE(nvml.loaded) << nvml.error;
  EXPECT_EQ(nvml.gpu_name, "NVIDIA GeForce RTX 4070");
  EXPECT_EQ(nvml.driver_version, "581.57");
  EXPECT_EQ(nvml.device_count, 2U);
  EXPECT_NE(nvml.entry.clocks_event_reasons, nullptr);
  EXPECT_EQ(nvml.entry.graphics_processes != nullptr, true);
  EXPECT_EQ(base::json_compact(nvml_gpu_info(nvml)),
            R"({"name":"NVIDIA GeForce RTX 4070","driver":"581.57","vram_total":12884901888,)"
            R"("bar1_total":268435456,"pci_bus":1,"pcie_width":16,"pcie_width_max":16,"pcie_gen":4,)"
            R"("pcie_gen_max":4,"power_limit":200000,"power_default":200000,"power_min":100000,)"
            R"("power_max":220000,"max_clock":2805,"max_mem_clock":10501})");
  EXPECT_EQ(nvml_encoder_sessions(nvml), std::vector<std::uint32_t>{});

  const NvmlProcessLoads loads = nvml_process_utilization(nvml);
  ASSERT_EQ(loads.size(), 2U);
  EXPECT_EQ(loads.at(4100).graphics, 40.0);
  EXPECT_NE(nvml.last_seen_sample, 0U);

  // The game runs on GPU 0 already; the other GPU's name alone does not move it.
  EXPECT_FALSE(nvml_follow_process_gpu(nvml, "NVIDIA GeForce RTX 3060", 4100));
  EXPECT_TRUE(nvml_follow_process_gpu(nvml, "NVIDIA GeForce RTX 3060", 9999));
  EXPECT_EQ(nvml.gpu_name, "NVIDIA GeForce RTX 3060");

  // A second instance sees the library's own refusal.
  _putenv_s("VQ_NVML_STANDIN", "fail=init");
  EXPECT_EQ(nvml_open().error, "NVML no inició (código 9)");
  _putenv_s("VQ_NVML_STANDIN", "gpus=0");
  EXPECT_EQ(nvml_open().error, "NVML no encontró tarjetas NVIDIA");
}

}  // namespace
}  // namespace vq::sys
