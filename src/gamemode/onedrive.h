// OneDrive closed for the game and started again after it. The closing side writes
// onedrive_estado.json {exe, pid, create} before it closes OneDrive, so a crash in between still
// reopens it; a record of an earlier version holds the executable alone.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "core/processes.h"
#include "gamemode/closed_apps.h"

namespace vq::gamemode {

inline constexpr char kOneDriveStateFile[] = "onedrive_estado.json";

// OneDrive.exe and OneDrive.Sync.Service.exe, in any case.
bool is_onedrive_exe(std::string_view exe);
std::vector<core::ProcInfo> onedrive_processes(std::span<const core::ProcInfo> list);

// OneDrive was closed for the game and is not back yet.
bool onedrive_was_closed();

// Records the executable and the process before OneDrive is closed; false when the record could not
// be written (then it must stay open).
bool record_onedrive_closed(const std::filesystem::path& data_dir, const ClosedApp& closed);

// The record as written; an entry without an executable when it holds none. The process is not known
// (pid 0) in a record of an earlier version.
ClosedApp onedrive_record_from(const base::Json& file);

enum class OneDriveReturn {
  start,            // the process recorded has ended and no other copy runs
  still_open,       // the process recorded never ended: the player kept it open
  already_running,  // another copy runs (or, without a recorded process, any copy)
};

// What the reopening does, given the processes running now.
OneDriveReturn onedrive_return(const ClosedApp& recorded, std::span<const core::ProcInfo> running);

// Clears the flag at once and, on a thread, starts the recorded OneDrive again once the process
// recorded has ended (it waits a while for one still ending), unless another copy runs or its file is
// gone. The record goes once that is decided, so an exit or a crash in between repeats it at the next
// start. Nothing without a record, and nothing more while this reopening is under way.
void onedrive_reopen(const std::filesystem::path& data_dir);
void onedrive_reopen();

}  // namespace vq::gamemode
