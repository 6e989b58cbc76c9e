// The board's PCI Express slots as its firmware lists them: the System Slots structures of the raw
// SMBIOS table that WMI delivers (Base64 text of MSSmBios_RawSMBiosTables.SMBiosData, no header).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::hardware {

struct PcieSlot {
  std::string name;                  // the designation, or "Slot N" by its position among the slots
  int gen = 0;                       // 1 to 6
  std::optional<int> width;          // lanes
  std::optional<std::string> usage;  // "libre", "en uso", "no disponible"
  std::optional<int> bus;
};

// {name, gen, width, usage, bus}.
base::Json pcie_slot_json(const PcieSlot& slot);

// Standard Base64: characters outside the alphabet are skipped; padding that completes a group ends
// the text. Nothing when the text ends inside an incomplete group.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

// The PCI Express slots of the structures, in table order; a structure that runs past the data ends
// the walk and the slots read so far stand.
std::vector<PcieSlot> parse_smbios_slots(std::span<const std::uint8_t> table);

// The slots of the probe's `smbios` value; empty when it is missing, not text or not Base64.
std::vector<PcieSlot> smbios_slots_of(const base::Json& smbios);

}  // namespace vq::hardware
