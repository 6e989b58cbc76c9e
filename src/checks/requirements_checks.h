// The first section of the analysis: what the game's anti-cheat asks of the firmware, and what the
// board and processor need to run it safely. Rows `board`, `bios_ver`, `ucode`, `secure_boot`, `tpm`.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "checks/check_run.h"
#include "checks/registry_facts.h"
#include "hardware/bios_date.h"
#include "hardware/bios_version_check.h"

namespace vq::checks {

inline constexpr std::string_view kBiosStage = "versión de la BIOS (consulta en internet)";
inline constexpr std::string_view kBiosCacheFile = "bios_latest.json";
inline constexpr double kBiosCacheSecs = 86400;

// Reads the machine and appends the section's rows.
void run_requirements_checks(CheckRun& run);

// Whether the probe names a board at all.
bool board_known(const base::Json& board);

// The `board` row from the probe's board and bios and info `firmware` and `disk_style`.
base::Json board_row(const base::Json& info);

// The online switch: `bios_check_online` when it is a boolean, else on.
bool bios_lookup_enabled(const base::Json& config);

// The cache key "vendor|product" of a board the makers' services are asked about: only MSI and ASUS
// boards with a product name, and only while the online switch is on.
std::optional<std::string> bios_lookup_key(const base::Json& config, std::string_view vendor,
                                           const base::Json& board);

// The newest BIOS of a board from the day-long cache document, asking `lookup` when the entry is
// missing or a day old; `cache` gets the new entry (and `changed` is set) after a look-up. A cache
// whose top level is not an object gives nothing and is left alone.
using BiosLookup = std::function<std::optional<hardware::LatestBios>()>;
std::optional<hardware::LatestBios> cached_latest_bios(base::JsonTree& cache, const std::string& key,
                                                       double now, const BiosLookup& lookup, bool& changed);

// The cache document's text: one blank per level, CRLF line ends.
std::string bios_cache_text(const base::JsonTree& cache);

// Stores the BIOS check as info `bios_check` and appends `bios_ver`, when the check has a status.
void add_bios_version_row(CheckRun& run, const base::Json& bios_check);

// The processor's microcode revision from "Update Revision"; nothing when it cannot be told or is 0.
std::optional<std::uint32_t> microcode_revision(const RegRead& update_revision);

// The `ucode` row for a 13th/14th-generation Intel processor, with info `ucode`; a red `bios_ver`
// that only lacks the fixed microcode turns yellow when Windows already loads the fix.
void add_microcode_row(CheckRun& run, std::uint32_t revision);

// The `secure_boot` row from "UEFISecureBootEnabled" and the probe's `secureboot`.
base::Json secure_boot_row(const RegRead& registry_state, const base::Json& probe);

// The `tpm` row from the probe's `tpm`; gray when the probe gave nothing at all.
base::Json tpm_row(const base::Json& probe);

}  // namespace vq::checks
