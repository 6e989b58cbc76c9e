// The graphics card's PCI Express link as Windows and NVIDIA's library report it. Radeon and Arc
// cards carry a PCIe bridge inside the card, so the link that reaches the slot is the one of the
// topmost bridge that still belongs to the card.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/json.h"
#include "hardware/smbios_slots.h"

namespace vq::hardware {

// A whole number of a loose value: numbers cut toward zero (saturating; not finite: nothing), true 1,
// false 0, decimal text with an optional sign and single underscores between digits.
std::optional<std::int64_t> value_as_int(const base::Json& value);

// The vendor of a device instance id ("PCI\VEN_10DE&…" gives 10DE).
struct PciVendor {
  enum class Kind { none, id, unreadable } kind = Kind::none;
  std::string id;  // upper case, with Kind::id
};
PciVendor pci_vendor_id(const base::Json& instance_id);

// The GpuLink {cur, win_cur, gpu_max, port_max, gpu_gen, port_gen, bus, internal, nv_cur, nv_max
// [, nvml_only]} from the probe's `gpulink` list and the NVML record ({} without an NVIDIA card);
// nothing when no current width is known or a value to read is not text.
std::optional<base::Json> gpu_pcie_link(const base::Json& probe, const base::Json& nvml);

// "x16 PCIe 4.0", "x16", "PCIe 4.0" or empty, with the figures that are known.
std::string link_caps_text(std::optional<std::int64_t> width, std::optional<std::int64_t> gen);

// " Lectura: Windows x8/x16 · NVIDIA x16/x16 · slot x16." with what each source read; empty when none
// read anything. The slot part needs `with_slot` and a non-zero `slot_width`.
std::string link_reading_text(const base::Json& link, bool with_slot, std::int64_t slot_width);

// The indexes of the slots, in list order, that would give the card more: not its own, not in use,
// x8 or wider, and wider than `width` at `gen` or more, or as wide at a higher generation.
std::vector<std::size_t> faster_slots(std::span<const PcieSlot> slots, std::optional<std::size_t> own,
                                      std::int64_t width, std::int64_t gen);

}  // namespace vq::hardware
