// The updater's one shared record: what the page shows of a check or an install, and what is kept
// of it across runs in the folder `actualizacion` of the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/guarded.h"
#include "base/json.h"
#include "common/live_view.h"
#include "core/thread.h"

namespace vq::updater {

inline constexpr std::string_view kUpdateFolderName = "actualizacion";
inline constexpr std::string_view kStateFileName = "estado.json";
inline constexpr std::string_view kResultFileName = "resultado.json";
inline constexpr std::string_view kProgramFileName = "vqcontrol.exe";

// What the build says about where updates come from. An empty address asks nothing of anyone.
struct UpdateSource {
  std::string manifest_url;  // version.json on the update server
  std::string site_page;     // the product's web site, the page of an offer without one
  std::string built_in_key;  // hexadecimal Ed25519 key; empty: only a key file can verify
};

// The fields that change during the run, all under one lock.
struct UpdaterFields {
  std::string phase = "idle";
  std::string msg;
  base::Json last_check = 0;
  base::Json latest = nullptr;
  base::Json dismissed = nullptr;
  std::uint32_t pct = 0;
};

struct UpdaterState {
  std::filesystem::path data_folder;
  std::filesystem::path program_folder;
  std::string version;
  base::Json result;  // the last install's outcome, found at creation; null when there was none
  common::SharedLiveView view;
  std::function<void()> exit_program;  // ends the program once the installer copy runs
  UpdateSource source;
  bool dry_run = false;  // the install stops before starting the installer copy
  base::Guarded<UpdaterFields> fields;
  // Starts a check or an install in the background; false when the system would not start it.
  core::ThreadStarter start_thread = core::start_detached_thread;

  std::filesystem::path update_folder() const { return data_folder / kUpdateFolderName; }
};

using SharedUpdater = std::shared_ptr<UpdaterState>;

struct UpdaterSetup {
  std::filesystem::path program_folder;  // the data folder is its `data`
  std::string version;
  common::SharedLiveView view;
  std::function<void()> exit_program;
  UpdateSource source;
  std::optional<std::string> dry_run_variable;  // the value of VQ_UPD_DRY_RUN, when set
};

// Reads estado.json, takes over and deletes resultado.json, and starts at "idle".
SharedUpdater make_updater_state(UpdaterSetup setup);

void set_update_phase(UpdaterState& state, std::string phase, std::optional<std::uint32_t> pct,
                      std::string msg);
void update_progress(UpdaterState& state, std::uint32_t pct);

// Writes {last_check, latest, dismissed} compactly to estado.json; a failure is ignored.
void save_update_state(UpdaterState& state);

}  // namespace vq::updater
