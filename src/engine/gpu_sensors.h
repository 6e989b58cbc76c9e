// The graphics-card block of a sensor reading, in its four forms: from the NVIDIA library, from the
// hardware monitor, from the Windows GPU counters, or unavailable.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/json.h"
#include "sys/nvml.h"

namespace vq::engine {

// One bit of the NVIDIA clock-event mask and how the page shows it.
struct ClockReason {
  std::uint64_t bit;
  std::string_view label;
  std::string_view level;
};
inline constexpr std::array kClockReasons{
    ClockReason{0x4, "Límite de potencia", "info"},
    ClockReason{0x8, "Ralentización por hardware", "red"},
    ClockReason{0x20, "Térmico (software)", "yellow"},
    ClockReason{0x40, "Térmico (hardware)", "red"},
    ClockReason{0x80, "Freno de potencia (PSU)", "red"},
};

// The rows of the set bits, in table order.
base::Json clock_reason_rows(std::uint64_t mask);

// The NVIDIA form, each value from its own call on the current GPU; a failed call gives null.
base::Json nvml_gpu_block(const sys::Nvml& nvml);

// The form built from the hardware monitor's readings of its chosen GPU.
base::Json hw_monitor_gpu_block(const base::Json& gpu);

// The form of a GPU known only to the Windows counters.
base::Json counter_gpu_block();

// Merges one read of the GPU counters ({util, vram_used, eng}) into the block: the counter form
// when the block says no GPU is available; without NVIDIA, the missing use and memory; then `eng`.
void merge_gpu_counters(base::Json& gpu, const base::Json& counters, bool nvml_gpu);

}  // namespace vq::engine
