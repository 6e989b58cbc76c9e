// What the game-mode page shows and changes: the session's settings, its categories with the
// processes running in each, and the switch.
#pragma once

#include <span>
#include <unordered_map>

#include "base/json.h"
#include "core/processes.h"
#include "gamemode/game_session.h"

namespace vq::gamemode {

// The categories, each with its running processes (name, pid, cpu, ram_mb, braked), from one list.
base::Json session_categories_json(GameSessionState& state, std::span<const core::ProcInfo> list,
                                   const std::unordered_map<std::uint32_t, double>& cpu);

// GET /api/gsession: {cfg, status, cats}, the processor share measured over half a second.
base::Json gsession_view(GameSessionState& state);

// GET /api/gsession/procs: {procs}, the running processes that a session would brake.
base::Json gsession_procs_view(GameSessionState& state);

// POST /api/gsession: saves any of on, trim and keep. Off stops a running session at once; on starts
// one while the game runs.
base::Json api_gsession(GameSessionState& state, const base::Json& body, bool game_running);

}  // namespace vq::gamemode
