// Bringing back what was closed for the game runs on threads of its own: one at a time for each
// record, so that a second call while one is under way starts nothing twice, and the exit waits for
// all of them.
#pragma once

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/processes.h"
#include "gamemode/closed_apps.h"

namespace vq::gamemode {

// The records that are brought back, each by a reopening of its own.
enum class ReopenRecord { apps, onedrive };

// Starts `work` on a thread of its own unless the reopening of the same record is under way; false
// when one is (it brings back the record as it read it; what was added since stays recorded for the
// next call), or when no thread could be started.
bool start_reopening(ReopenRecord record, const std::string& thread_name, std::function<void()> work);

// Waits until no reopening is under way, at most `limit`; false when one still runs.
bool wait_for_reopen(std::chrono::milliseconds limit);

// The processes running once none of the recorded ones runs any more, or once the wait for those still
// ending is over. A copy asked to close just before a crash, or one saving its work, takes a while; one
// still running then never closed: the player has it open.
std::vector<core::ProcInfo> processes_once_ended(std::span<const ClosedApp> recorded);

}  // namespace vq::gamemode
