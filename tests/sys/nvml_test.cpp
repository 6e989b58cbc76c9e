#include "sys/nvml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "core/environment.h"

namespace vq::sys {
namespace {

namespace api = nvml_api;
using base::Json;
using std::chrono::seconds;

// A pretend library with two GPUs, whose answers each test sets.
struct FakeGpu {
  std::string name;
  std::vector<std::uint32_t> graphics_pids;
  std::vector<std::uint32_t> compute_pids;
};

struct FakeLibrary {
  api::Status init_status = 0;
  std::vector<FakeGpu> gpus{{"NVIDIA GeForce RTX 4080", {}, {}}, {"NVIDIA GeForce RTX 3060", {}, {}}};
  std::uint32_t max_power = 320000;
  std::uint32_t max_clock = 2800;
  std::vector<std::uint32_t> encoder_pids;
  std::vector<api::ProcessUtilizationSample> samples;
  bool utilization_fails = false;
  std::vector<std::uint64_t> last_seen_asked;
  std::set<std::string> missing;  // exports the library lacks
};
FakeLibrary fake;

std::uintptr_t index_of(api::Device device) { return reinterpret_cast<std::uintptr_t>(device) - 1; }

api::Status init() { return fake.init_status; }
api::Status count(std::uint32_t* n) {
  *n = static_cast<std::uint32_t>(fake.gpus.size());
  return 0;
}
api::Status handle(std::uint32_t index, api::Device* device) {
  if (index >= fake.gpus.size()) return 2;
  *device = reinterpret_cast<api::Device>(static_cast<std::uintptr_t>(index) + 1);
  return 0;
}
api::Status name(api::Device device, char* buffer, std::uint32_t size) {
  std::snprintf(buffer, size, "%s", fake.gpus.at(index_of(device)).name.c_str());
  return 0;
}
api::Status driver(char* buffer, std::uint32_t size) {
  std::snprintf(buffer, size, "581.57");
  return 0;
}
api::Status utilization(api::Device, api::Utilization*) { return 0; }
api::Status memory(api::Device, api::Memory* out) {
  out->total = 17171480576ULL;
  return 0;
}
api::Status with_kind(api::Device, int, std::uint32_t*) { return 0; }
api::Status get_u32(api::Device, std::uint32_t* value) {
  *value = 0;
  return 0;
}
api::Status failing_u32(api::Device, std::uint32_t*) { return 3; }
api::Status constraints(api::Device, std::uint32_t* low, std::uint32_t* high) {
  *low = 100000;
  *high = fake.max_power;
  return 0;
}
api::Status max_clock(api::Device, int clock, std::uint32_t* value) {
  *value = clock == api::kClockGraphics ? fake.max_clock : 0;
  return 0;
}
api::Status pci(api::Device, api::PciInfo* info) {
  info->bus = 1;
  return 0;
}
api::Status list_pids(const std::vector<std::uint32_t>& pids, std::uint32_t* n, api::ProcessInfo* infos) {
  if (*n < pids.size()) return api::kInsufficientSize;
  for (std::size_t i = 0; i < pids.size(); ++i) infos[i].pid = pids[i];
  *n = static_cast<std::uint32_t>(pids.size());
  return 0;
}
api::Status graphics(api::Device device, std::uint32_t* n, api::ProcessInfo* infos) {
  return list_pids(fake.gpus.at(index_of(device)).graphics_pids, n, infos);
}
api::Status compute(api::Device device, std::uint32_t* n, api::ProcessInfo* infos) {
  return list_pids(fake.gpus.at(index_of(device)).compute_pids, n, infos);
}
api::Status encoder_sessions(api::Device, std::uint32_t* n, api::EncoderSessionInfo* infos) {
  if (*n == 0) {
    *n = static_cast<std::uint32_t>(fake.encoder_pids.size());
    return 0;
  }
  if (*n < fake.encoder_pids.size()) return api::kInsufficientSize;
  for (std::size_t i = 0; i < fake.encoder_pids.size(); ++i) infos[i].pid = fake.encoder_pids[i];
  *n = static_cast<std::uint32_t>(fake.encoder_pids.size());
  return 0;
}
api::Status process_utilization(api::Device, api::ProcessUtilizationSample* samples, std::uint32_t* n,
                                std::uint64_t last_seen) {
  if (samples == nullptr) fake.last_seen_asked.push_back(last_seen);
  if (fake.utilization_fails || fake.samples.empty()) return 6;
  if (samples == nullptr || *n < fake.samples.size()) {
    *n = static_cast<std::uint32_t>(fake.samples.size());
    return api::kInsufficientSize;
  }
  std::copy(fake.samples.begin(), fake.samples.end(), samples);
  *n = static_cast<std::uint32_t>(fake.samples.size());
  return 0;
}

void* lookup(const char* export_name) {
  const std::string wanted = export_name;
  if (fake.missing.contains(wanted)) return nullptr;
  static const std::map<std::string, void*> kExports{
      {"nvmlInit_v2", reinterpret_cast<void*>(&init)},
      {"nvmlInit", reinterpret_cast<void*>(&init)},
      {"nvmlDeviceGetCount_v2", reinterpret_cast<void*>(&count)},
      {"nvmlDeviceGetHandleByIndex_v2", reinterpret_cast<void*>(&handle)},
      {"nvmlDeviceGetName", reinterpret_cast<void*>(&name)},
      {"nvmlSystemGetDriverVersion", reinterpret_cast<void*>(&driver)},
      {"nvmlDeviceGetUtilizationRates", reinterpret_cast<void*>(&utilization)},
      {"nvmlDeviceGetMemoryInfo", reinterpret_cast<void*>(&memory)},
      {"nvmlDeviceGetTemperature", reinterpret_cast<void*>(&with_kind)},
      {"nvmlDeviceGetClockInfo", reinterpret_cast<void*>(&with_kind)},
      {"nvmlDeviceGetPowerUsage", reinterpret_cast<void*>(&get_u32)},
      {"nvmlDeviceGetEnforcedPowerLimit", reinterpret_cast<void*>(&failing_u32)},
      {"nvmlDeviceGetCurrPcieLinkWidth", reinterpret_cast<void*>(&get_u32)},
      {"nvmlDeviceGetPowerManagementLimitConstraints", reinterpret_cast<void*>(&constraints)},
      {"nvmlDeviceGetMaxClockInfo", reinterpret_cast<void*>(&max_clock)},
      {"nvmlDeviceGetPciInfo_v2", reinterpret_cast<void*>(&pci)},
      {"nvmlDeviceGetGraphicsRunningProcesses_v3", reinterpret_cast<void*>(&graphics)},
      {"nvmlDeviceGetComputeRunningProcesses_v3", reinterpret_cast<void*>(&compute)},
      {"nvmlDeviceGetEncoderSessions", reinterpret_cast<void*>(&encoder_sessions)},
      {"nvmlDeviceGetProcessUtilization", reinterpret_cast<void*>(&process_utilization)},
  };
  const auto it = kExports.find(wanted);
  return it == kExports.end() ? nullptr : it->second;
}

class NvmlTest : public ::testing::Test {
 protected:
  void SetUp() override { fake = FakeLibrary{}; }
};

TEST_F(NvmlTest, OpensAndDescribesTheFirstGpu) {
  const Nvml nvml = nvml_open_with(lookup);
  ASSERT_TRUE(nvml.loaded) << nvml.error;
  EXPECT_EQ(nvml.error, "");
  EXPECT_EQ(nvml.gpu_name, "NVIDIA GeForce RTX 4080");
  EXPECT_EQ(nvml.driver_version, "581.57");
  EXPECT_EQ(nvml.device_count, 2U);
  // Absent and failing entry points give null; a width of 0 is written as 0.
  EXPECT_EQ(
      base::json_compact(nvml_gpu_info(nvml)),
      R"({"name":"NVIDIA GeForce RTX 4080","driver":"581.57","vram_total":17171480576,"bar1_total":null,)"
      R"("pci_bus":1,"pcie_width":0,"pcie_width_max":null,"pcie_gen":null,"pcie_gen_max":null,)"
      R"("power_limit":null,"power_default":null,"power_min":100000,"power_max":320000,)"
      R"("max_clock":2800,"max_mem_clock":null})");

  fake.max_power = 0;
  fake.max_clock = 0;
  const Json info = nvml_gpu_info(nvml);
  EXPECT_TRUE(info["power_min"].is_null());
  EXPECT_TRUE(info["power_max"].is_null());
  EXPECT_TRUE(info["max_clock"].is_null());
}

TEST_F(NvmlTest, EachFailureOfTheOpenHasItsText) {
  struct Case {
    std::set<std::string> missing;
    api::Status init_status;
    std::size_t gpus;
    std::string error;
  };
  const Case cases[] = {
      {{"nvmlInit_v2"}, 0, 2, ""},
      {{"nvmlInit_v2", "nvmlInit"}, 0, 2, "NVML sin nvmlInit_v2"},
      {{}, 9, 2, "NVML no inició (código 9)"},
      {{"nvmlDeviceGetCount_v2"}, 0, 2, "NVML sin nvmlDeviceGetCount_v2"},
      {{"nvmlDeviceGetPowerUsage"}, 0, 2, "NVML sin nvmlDeviceGetPowerUsage"},
      {{}, 0, 0, "NVML no encontró tarjetas NVIDIA"},
  };
  for (const Case& c : cases) {
    fake = FakeLibrary{};
    fake.missing = c.missing;
    fake.init_status = c.init_status;
    fake.gpus.resize(c.gpus);
    const Nvml nvml = nvml_open_with(lookup);
    EXPECT_EQ(nvml.error, c.error);
    EXPECT_EQ(nvml.loaded, c.error.empty()) << c.error;
    if (!nvml.loaded) {
      EXPECT_EQ(base::json_compact(nvml_gpu_info(nvml)), "{}");
      EXPECT_FALSE(nvml_encoder_sessions(nvml).has_value());
    }
  }
}

TEST_F(NvmlTest, EncoderSessionsAreSortedWithoutRepeatsOrZero) {
  const Nvml nvml = nvml_open_with(lookup);
  EXPECT_EQ(nvml_encoder_sessions(nvml), std::vector<std::uint32_t>{});
  fake.encoder_pids = {4100, 0, 4100, 2000};
  EXPECT_EQ(nvml_encoder_sessions(nvml), (std::vector<std::uint32_t>{2000, 4100}));
}

TEST_F(NvmlTest, FollowsTheGpuAProcessRunsOn) {
  Nvml nvml = nvml_open_with(lookup);
  nvml.last_seen_sample = 77;
  // Found on neither GPU: the hint names GPU 1, once.
  EXPECT_TRUE(nvml_follow_process_gpu(nvml, "nvidia geforce rtx 3060 laptop", 500));
  EXPECT_EQ(nvml.device_index, 1U);
  EXPECT_EQ(nvml.gpu_name, "NVIDIA GeForce RTX 3060");
  EXPECT_EQ(nvml.last_seen_sample, 0U);
  EXPECT_FALSE(nvml_follow_process_gpu(nvml, "NVIDIA GeForce RTX 3060", 500));

  // Running processes outrank the name; the compute list counts too.
  fake.gpus[0].compute_pids = {500};
  EXPECT_TRUE(nvml_follow_process_gpu(nvml, "NVIDIA GeForce RTX 3060", 500));
  EXPECT_EQ(nvml.device_index, 0U);

  // Both GPUs run it: no switch.
  fake.gpus[1].graphics_pids = {500};
  EXPECT_FALSE(nvml_follow_process_gpu(nvml, std::nullopt, 500));
  EXPECT_EQ(nvml.device_index, 0U);

  fake.gpus.resize(1);
  Nvml single = nvml_open_with(lookup);
  EXPECT_FALSE(nvml_follow_process_gpu(single, "NVIDIA GeForce RTX 4080", 500));
}

TEST_F(NvmlTest, ProcessUtilizationAveragesAndBridgesShortGaps) {
  Nvml nvml = nvml_open_with(lookup);
  const auto start = std::chrono::steady_clock::now();
  fake.samples = {
      {10, 100, 30, 0, 1, 0}, {10, 300, 60, 0, 2, 0}, {10, 200, 90, 0, 3, 9}, {11, 50, 5, 0, 0, 0}};
  const NvmlProcessLoads loads = nvml_process_utilization(nvml, start);
  ASSERT_EQ(loads.size(), 2U);
  EXPECT_EQ(loads.at(10).graphics, 60.0);
  EXPECT_EQ(loads.at(10).encoder, 2.0);
  EXPECT_EQ(loads.at(10).decoder, 3.0);
  EXPECT_EQ(nvml.last_seen_sample, 300U);

  fake.utilization_fails = true;
  EXPECT_EQ(nvml_process_utilization(nvml, start + seconds(2)).size(), 2U);
  EXPECT_TRUE(nvml_process_utilization(nvml, start + seconds(4)).empty());
  EXPECT_EQ(fake.last_seen_asked, (std::vector<std::uint64_t>{0, 300, 300}));

  fake.missing = {"nvmlDeviceGetProcessUtilization"};
  Nvml without = nvml_open_with(lookup);
  ASSERT_TRUE(without.loaded);
  fake.utilization_fails = false;
  EXPECT_TRUE(nvml_process_utilization(without, start).empty());
}

TEST(NvmlText, StopsAtTheFirstNulAndRepairsBytes) {
  std::array<char, 96> buffer{};
  std::memcpy(buffer.data(), "GPU\xff", 4);
  EXPECT_EQ(nvml_text(buffer), "GPU\xef\xbf\xbd");
  buffer.fill('a');
  EXPECT_EQ(nvml_text(buffer), std::string(96, 'a'));
}

TEST(NvmlOpen, AMachineWithoutTheLibrary) {
  // The test PC's library sits in the driver's folder under Program Files, which this machine lacks.
  const std::optional<std::string> program_files = core::env_var("ProgramFiles");
  _putenv_s("ProgramFiles", "C:\\nowhere");
  const Nvml nvml = nvml_open();
  _putenv_s("ProgramFiles", program_files.value_or("").c_str());
  EXPECT_FALSE(nvml.loaded);
  EXPECT_EQ(nvml.error, "NVML no disponible (no hay tarjeta NVIDIA o falta el driver)");
  EXPECT_EQ(base::json_compact(nvml_gpu_info(nvml)), "{}");
}

}  // namespace
}  // namespace vq::sys
