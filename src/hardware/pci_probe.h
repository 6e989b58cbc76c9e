// The PowerShell fragment of the system checks' probe that gathers what the PCIe report reads: the raw
// SMBIOS table and each display adapter's chain of PCI devices with their link figures.
#pragma once

#include <string_view>

namespace vq::hardware {

// Where the probe script takes the fragment.
inline constexpr std::string_view kPciProbeMarker = "__PCI__";

// Windows PowerShell 5.1 text that sets `smbios` and `gpulink` of the probe's result dictionary `$r`.
std::string_view pci_probe_fragment();

}  // namespace vq::hardware
