// The data of the start page: the readiness score and its headline, the three most useful pending
// improvements, what turned bad again since the last optimisation, the notices, the expected frame
// rate, the last play session, the hardware and the game's settings files. Built fresh on each call;
// the only thing it stores is which driver and game versions have been seen, and only for the page.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/json.h"
#include "common/backend.h"

namespace vq::home {

// What the home page reads beside the back end's own state.
struct HomeSources {
  std::filesystem::path data_folder;                   // holds analisis_guardado.json
  std::function<base::Json()> load_sessions;           // the play sessions, newest first
  std::function<base::Json()> list_game_config_files;  // `cfg_game`, passed on unchanged
  std::function<bool()> is_game_running;
  std::function<std::optional<std::string>()> driver;  // the installed NVIDIA driver version
  std::function<base::Json()> game_process;            // {name, exe, path} or null
  // The start page records the driver and game versions it meets, so that each notice shows once;
  // a reading for the report records nothing, or it would use up a notice Inicio never showed.
  bool records_seen = true;
  // While this run's first analysis runs, the saved one is given in full, not its score alone.
  bool saved_review = true;
};

// The three optimisation profiles, {name, desc} by key.
base::Json profiles_catalogue();

// The first three rows the program can fix, most important first, as {id, name, value, rec, detail,
// status, impact, impact_n, action, auto}.
base::Json home_actions(const base::Json& rows);

// At most six rows the player must handle by hand, in row order.
base::Json home_manual_list(const base::Json& rows);

// {cpu, gpu, board, ram, ram_speed} from the analysis info and the rows.
base::Json home_hardware(const base::Json& info, const base::Json& rows);

// The reply of GET /api/home: the full page when the live analysis has rows, else
// {pending: true, saved, optimized_at} with the score of the saved analysis, followed by the full page
// of the saved analysis when there is one and `saved_review` asks for it. That one records no version
// seen; when the driver or the game changed since the recorded versions, its `changed` is empty and
// `changed_rechecking` is true, since the saved rows predate the change.
base::Json home_json(common::Backend& backend, const HomeSources& sources);

}  // namespace vq::home
