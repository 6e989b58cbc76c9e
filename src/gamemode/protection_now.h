// The processes game mode must leave alone at this moment, with the game session's game pids and
// the program's suite when the session exists.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "core/processes.h"

namespace vq::gamemode {

std::set<std::uint32_t> protected_pids_now(std::span<const core::ProcInfo> list,
                                           const std::set<std::string>& keep);

// The user's keep list of the game-session settings; empty before the session exists.
std::set<std::string> gsession_keep_set();

}  // namespace vq::gamemode
