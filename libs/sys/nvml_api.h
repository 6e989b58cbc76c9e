// The parts of the NVIDIA management library's C interface that the program calls. The library is
// loaded at run time, so these are declared here rather than taken from a header of its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vq::sys::nvml_api {

using Status = std::uint32_t;
using Device = void*;

inline constexpr Status kSuccess = 0;
inline constexpr Status kInsufficientSize = 7;

inline constexpr int kClockGraphics = 0;
inline constexpr int kClockMemory = 2;
inline constexpr int kTemperatureGpu = 0;

inline constexpr std::size_t kTextBufferSize = 96;

struct Utilization {
  std::uint32_t gpu;
  std::uint32_t memory;
};
static_assert(sizeof(Utilization) == 8);

struct Memory {
  std::uint64_t total;
  std::uint64_t free;
  std::uint64_t used;
};
static_assert(sizeof(Memory) == 24);

struct Bar1Memory {
  std::uint64_t bar1_total;
  std::uint64_t bar1_free;
  std::uint64_t bar1_used;
};
static_assert(sizeof(Bar1Memory) == 24);

struct PciInfo {
  char bus_id_legacy[16];
  std::uint32_t domain;
  std::uint32_t bus;
  std::uint32_t device;
  std::uint32_t pci_device_id;
  std::uint32_t pci_sub_system_id;
  char bus_id[32];
};
static_assert(sizeof(PciInfo) == 68);
static_assert(offsetof(PciInfo, bus) == 20);
static_assert(offsetof(PciInfo, bus_id) == 36);

struct ProcessInfo {
  std::uint32_t pid;
  std::uint64_t used_gpu_memory;
  std::uint32_t gpu_instance_id;
  std::uint32_t compute_instance_id;
};
static_assert(sizeof(ProcessInfo) == 24);
static_assert(offsetof(ProcessInfo, used_gpu_memory) == 8);

struct EncoderSessionInfo {
  std::uint32_t session_id;
  std::uint32_t pid;
  std::uint32_t vgpu_instance;
  std::uint32_t codec_type;
  std::uint32_t h_resolution;
  std::uint32_t v_resolution;
  std::uint32_t average_fps;
  std::uint32_t average_latency;
};
static_assert(sizeof(EncoderSessionInfo) == 32);
static_assert(offsetof(EncoderSessionInfo, pid) == 4);

struct ProcessUtilizationSample {
  std::uint32_t pid;
  std::uint64_t time_stamp;  // µs
  std::uint32_t sm_util;
  std::uint32_t mem_util;
  std::uint32_t enc_util;
  std::uint32_t dec_util;
};
static_assert(sizeof(ProcessUtilizationSample) == 32);
static_assert(offsetof(ProcessUtilizationSample, time_stamp) == 8);
static_assert(offsetof(ProcessUtilizationSample, sm_util) == 16);
static_assert(offsetof(ProcessUtilizationSample, dec_util) == 28);

using InitFn = Status (*)();
using GetCountFn = Status (*)(std::uint32_t* count);
using GetHandleByIndexFn = Status (*)(std::uint32_t index, Device* device);
using GetNameFn = Status (*)(Device device, char* buffer, std::uint32_t size);
using GetDriverVersionFn = Status (*)(char* buffer, std::uint32_t size);
using GetUtilizationFn = Status (*)(Device device, Utilization* rates);
using GetMemoryFn = Status (*)(Device device, Memory* memory);
using GetBar1MemoryFn = Status (*)(Device device, Bar1Memory* memory);
using GetWithKindFn = Status (*)(Device device, int kind, std::uint32_t* value);  // temperature, clocks
using GetU32Fn = Status (*)(Device device, std::uint32_t* value);
using GetU32PairFn = Status (*)(Device device, std::uint32_t* first, std::uint32_t* second);
using GetU64Fn = Status (*)(Device device, std::uint64_t* value);
using GetPciInfoFn = Status (*)(Device device, PciInfo* info);
using GetProcessesFn = Status (*)(Device device, std::uint32_t* count, ProcessInfo* infos);
using GetEncoderSessionsFn = Status (*)(Device device, std::uint32_t* count, EncoderSessionInfo* infos);
using GetProcessUtilizationFn = Status (*)(Device device, ProcessUtilizationSample* samples,
                                           std::uint32_t* count, std::uint64_t last_seen);
using SetU32Fn = Status (*)(Device device, std::uint32_t value);

}  // namespace vq::sys::nvml_api
