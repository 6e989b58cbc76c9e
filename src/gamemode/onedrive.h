// OneDrive closed for the game and started again after it. The closing side writes
// onedrive_estado.json {exe} before it closes OneDrive, so a crash in between still reopens it.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/processes.h"

namespace vq::gamemode {

inline constexpr char kOneDriveStateFile[] = "onedrive_estado.json";

// OneDrive.exe and OneDrive.Sync.Service.exe, in any case.
bool is_onedrive_exe(std::string_view exe);
std::vector<core::ProcEntry> onedrive_processes(std::span<const core::ProcEntry> list);

// OneDrive was closed for the game and is not back yet.
bool onedrive_was_closed();

// Records the executable before OneDrive is closed; false when the record could not be written
// (then it must stay open).
bool record_onedrive_closed(const std::filesystem::path& data_dir, const std::filesystem::path& exe);

// Starts the recorded OneDrive again unless it already runs or its file is gone; the record goes
// and the flag is cleared in every case.
void onedrive_reopen(const std::filesystem::path& data_dir);
void onedrive_reopen();

}  // namespace vq::gamemode
