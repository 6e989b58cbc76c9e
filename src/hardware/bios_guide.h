// The step-by-step firmware-setup guide for a setting only the BIOS can change (TPM, Secure Boot,
// the memory's XMP/EXPO profile), written for the board's maker and the processor's maker.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "hardware/bios_sites.h"

namespace vq::hardware {

// {text, path, value}: the instruction, the menu path as the setup shows it, the value to choose.
base::Json make_guide_step(std::string_view text, const std::vector<std::string_view>& path,
                           std::optional<std::string_view> value);

// The BiosGuide for a topic ("tpm", "secureboot", "xmp") from the analysis' board, processor name,
// memory type, firmware type and system-disk partition style (any JSON values; null when unknown).
base::Json bios_guide(std::string_view topic, const base::Json& board, const base::Json& cpu,
                      const base::Json& ddr, const base::Json& firmware, const base::Json& disk_style,
                      const BiosSites& sites = {});

// The reply of GET /api/guide: the guide from the latest analysis' `info` (an empty object before
// any analysis), with `can_reboot_fw` when the PC boots in UEFI mode.
base::Json guide_json(const base::Json& info, std::string_view topic, const BiosSites& sites = {});

}  // namespace vq::hardware
