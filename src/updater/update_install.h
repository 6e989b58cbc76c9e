// The install job of the running program: a fresh signed offer, its package downloaded and checked,
// the new version staged, and the installer copy started before this program ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "updater/updater_state.h"

namespace vq::updater {

// "VQControl_v" + version + ".zip".
std::string package_file_name(std::string_view version_text);

// pct during the download: the share received of `size`, at most 99.
std::uint32_t download_pct(std::uint64_t received, std::uint64_t size);

// Whether the downloaded digest is the published one (compared in lower case).
bool digest_matches(std::string_view digest_hex, const base::Json& published);

void install_update_thread(SharedUpdater state);

// Copies the running executable into data\actualizacion and starts it in its install mode.
std::optional<std::string> launch_update_applier(const std::filesystem::path& program_folder,
                                                 const std::filesystem::path& new_folder,
                                                 std::string_view new_version,
                                                 std::string_view running_version, bool quiet);

}  // namespace vq::updater
