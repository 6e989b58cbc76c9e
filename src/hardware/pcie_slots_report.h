// The system analysis' row on the graphics card's PCI Express link: whether the card runs at the
// width and generation it and its slot allow, and whether the board has a faster free slot for it.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::hardware {

// What the analysis shows while the report is made.
inline constexpr std::string_view kPcieStepLabel = "ranuras PCIe";

// Appends at most one check row "pcie" to `rows`, from the probe's result object (its `smbios` and
// `gpulink`) and the NVML record of the NVIDIA card ({} without one). `set_step_label`, when given,
// is told kPcieStepLabel first.
void pcie_slots_report(const base::Json& probe, std::vector<base::Json>& rows, const base::Json& nvml,
                       const std::function<void(std::string_view)>& set_step_label = {});

}  // namespace vq::hardware
