// The shader caches the graphics drivers and Windows keep under the local application data: their
// sizes, and emptying them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace vq::tweaks {

// (label, folder) of the six caches, under LOCALAPPDATA.
std::vector<std::pair<std::string_view, std::filesystem::path>> shader_cache_dirs();

// The bytes of a folder tree; links and junctions count as themselves and are not entered.
std::uint64_t dir_tree_size(const std::filesystem::path& folder);

// {dirs: [{name, mb}], total_mb} for the folders that exist.
base::Json shadercache_view();

// Empties the caches unless the game runs: {ok, msg}.
base::Json api_shadercache(bool game_running);

}  // namespace vq::tweaks
