// The status object of /api/update and the replies of its actions.
#pragma once

#include <string_view>

#include "base/json.h"
#include "common/live_view.h"
#include "updater/updater_state.h"

namespace vq::updater {

// What the status needs besides the record's own fields.
struct StatusFacts {
  std::string_view running_version;
  base::Json auto_check = true;  // the stored `update_check`
  bool program_present = false;  // vqcontrol.exe in the program folder
  bool game_running = false;
  base::Json result;  // the last install's outcome
  std::string_view site_page;
};

// The UpdateStatus object. Converts the notes of a newer offer to HTML in `fields.latest` itself,
// each note once.
base::Json update_status_json(UpdaterFields& fields, const StatusFacts& facts);

// Whether `latest` offers a version newer than the running one.
bool offers_newer_version(const base::Json& latest, std::string_view running_version);

// The stored `update_check` preference; true when absent.
base::Json update_check_enabled(const common::LiveView& view);

// GET /api/update.
base::Json update_status(UpdaterState& state);

// The status with the keys of `extra` put in: a key present keeps its place, a new one goes last.
base::Json merge_reply(base::Json status, const base::Json& extra);

}  // namespace vq::updater
