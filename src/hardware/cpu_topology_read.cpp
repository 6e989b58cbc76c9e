// The topology of this machine, read from Windows.
#include "hardware/cpu_topology.h"
#include "sys/processor_info.h"

namespace vq::hardware {

base::Json cpu_topology(std::string_view name, std::optional<std::int64_t> cores,
                        std::optional<std::int64_t> threads) {
  const auto buffer = sys::read_processor_info();
  if (!buffer) return cpu_topology_of(std::nullopt, name, cores, threads);
  return cpu_topology_of(std::span<const std::uint8_t>(*buffer), name, cores, threads);
}

std::optional<std::uint64_t> efficiency_core_mask() {
  // The processor as it was at the first call: the mask is read once per run.
  static const std::optional<std::uint64_t> mask = []() -> std::optional<std::uint64_t> {
    const auto buffer = sys::read_processor_info();
    if (!buffer) return std::nullopt;
    return efficiency_mask_of(*buffer);
  }();
  return mask;
}

}  // namespace vq::hardware
