// The machine profile: one JSON object describing the PC (computer, Windows, processor, graphics,
// memory, board and firmware, disks and volumes, monitors, network adapters, installs of the game)
// with a rating of each part. Built from plain inputs here; read from the PC by `collect_sysinfo`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "core/registry_value.h"

namespace vq::hardware {

// Everything a profile is made of, as read.
struct ProfileInputs {
  base::Json script = nullptr;                     // the collection script's object, or null
  base::Json nvml = base::Json::object();          // the NVIDIA card's description, or {}
  base::Json disk_results = base::Json::object();  // the stored disk tests by letter
  base::Json displays = base::Json::array();       // {name, adapter, primary, width, height, hz, max_hz}
  base::Json devices = base::Json::object();       // the monitor capabilities reply
  std::optional<core::RegValue> secure_boot;       // UEFISecureBootEnabled
  std::optional<core::RegValue> microcode;         // Update Revision of processor 0
  std::optional<std::string> firmware;             // "UEFI" or "BIOS"
  base::Json cod = base::Json::array();            // the game installs
  double time = 0;                                 // Unix seconds when finished
};

struct CollectedProfile {
  base::Json profile;
  bool script_answered = false;  // the collection script printed an object with facts in it
  std::string failure;           // when it did not: why, in the player's words
};

// Why the collection script gave no facts, from how PowerShell ended (-1: it could not start, or it
// was stopped at its time limit) and what it printed: Windows' own first line when there is one.
std::string script_failure(int exit_code, std::string_view printed);

// Whether a profile names a processor, some memory or a graphics card. Every PC has all three, so a
// reading with none of them is Windows' queries failing, not the PC as it is.
bool profile_found_parts(const base::Json& profile);

// Why a reading whose script answered found no part, in the player's words.
std::string no_parts_failure();

// Reads the PC and builds its profile. Never fails: what cannot be read is null or empty.
CollectedProfile collect_sysinfo(const base::Json& config, const base::Json& nvml,
                                 const base::Json& disk_results);

base::Json assemble_profile(const ProfileInputs& inputs);

// A board text trimmed; nothing when empty, not a text, or the placeholder "Default String".
std::optional<std::string> clean_smbios_text(const base::Json& value);

// For each letter, the last volume of the script's `vols` with that `L`: {letter, Size, Free, Label, FS}.
base::Json disk_volumes(const std::vector<std::string>& letters, const base::Json& volumes);

// The microcode revision of the registry's raw value; nothing for zero or an unreadable value.
std::optional<std::uint32_t> microcode_revision(const std::optional<core::RegValue>& value);

// Secure Boot on (1) or off from a DWORD or QWORD; nothing for any other value.
std::optional<bool> secure_boot_enabled(const std::optional<core::RegValue>& value);

// The index in `gpus` of the main graphics card: NVIDIA, GeForce, Radeon RX, Radeon, Arc, Intel, in
// this order of preference, else the first; nothing for an empty list.
std::optional<std::size_t> main_gpu_index(const std::vector<const base::Json*>& gpus);

}  // namespace vq::hardware
