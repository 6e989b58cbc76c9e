// dlss_analisis.json: the DLSS measurements, choices and arming flags kept across restarts.
#pragma once

#include <filesystem>

#include "base/json.h"
#include "gamesettings/dlss_state.h"

namespace vq::gamesettings {

inline constexpr const char* kDlssStateFileName = "dlss_analisis.json";

// The file's object for the state.
base::Json dlss_state_json(const DlssState& state);
// Takes what the file holds into the state, as far as its parts are well-formed; sets `state_path`.
void load_dlss_state_json(DlssState& state, const base::Json& file, const std::filesystem::path& path);

// Writes the file when start-up has named it; write errors leave the state as it is.
void save_dlss_state(const DlssState& state);
// Start-up: reads the file in the data folder into the process-wide state.
void load_dlss_state_file(const std::filesystem::path& data_folder);

// An earlier version left the driver's NGX logging switched on, recorded in these preferences.
bool saved_ngx_log_flags(const base::Json& preferences);

}  // namespace vq::gamesettings
