/*
 * Saves and loads the state's JSON file: saving expects the caller to hold the lock, while loading
 * takes it itself.
 */
#include "core/state_files.h"
#include "gamesettings/dlss_state_file.h"

namespace vq::gamesettings {

void save_dlss_state(const DlssState& state) {
  if (!state.state_path) return;
  (void)core::write_json_atomic(*state.state_path, dlss_state_json(state));
}

void load_dlss_state_file(const std::filesystem::path& data_folder) {
  const std::filesystem::path path = data_folder / kDlssStateFileName;
  const base::Json file = core::read_json_file(path).value_or(base::Json::object());
  // The temporary from `lock()` lives until the statement ends, so the whole load runs under the
  // mutex.
  load_dlss_state_json(*dlss_state().lock(), file, path);
}

}  // namespace vq::gamesettings
