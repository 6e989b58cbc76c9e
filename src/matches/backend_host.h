// What the match store asks of the rest of the program. The back end implements it and hands one
// instance to the store when it makes it; the store calls nothing else outside its folder.
// Every operation answers at once and never fails: where the program has nothing it answers null,
// false or an empty object, which is also what an operation left unimplemented answers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "gamesettings/game_config_edits.h"

namespace vq::matches {

// The operations keep this order; the back end's implementation follows it. None of them may call
// back into the match store: the store's main lock is held around every call.
class BackendHost {
 public:
  virtual ~BackendHost() = default;

  virtual base::Json get_prefs() { return nullptr; }
  // Keeps the preferences and saves them; false when they could not be saved.
  virtual bool set_prefs(const base::Json& /*prefs*/) { return true; }
  virtual base::Json overlay_items() { return nullptr; }
  virtual bool game_running() { return false; }
  // {name, exe, path} of the detected game process, or null.
  virtual base::Json game_process() { return nullptr; }
  // The `info` of the latest system analysis, or null.
  virtual base::Json analysis_info() { return nullptr; }
  virtual base::Json app_config() { return base::Json::object(); }
  // The back end's own analysis of the game's settings file, or null.
  virtual base::Json game_config_context() { return nullptr; }
  virtual base::Json cpu_topology() { return base::Json::object(); }
  virtual base::Json analyse_game_config(const base::Json& /*config*/, const base::Json& /*context*/) {
    return base::Json::object();
  }
  virtual base::Json game_config_files() { return base::Json::object(); }
  virtual bool returns_false() { return false; }
  // The settings writer's own answer for the edits {uid, to} of the file at `path`; nothing written here.
  virtual base::Result<gamesettings::GameConfigEditDone> write_game_config(
      const base::Json& /*edits*/, const std::filesystem::path& /*path*/,
      const std::filesystem::path& /*backup_folder*/) {
    return gamesettings::GameConfigEditDone{};
  }
  // One change item per {path, backup} in the change point being built.
  virtual void record_game_config_backup(const base::Json& /*items*/) {}
  virtual bool returns_true() { return true; }
  virtual void start_map_recognition() {}
  // The map last read from the screen when it was read at or after `since` (Unix seconds).
  virtual std::optional<std::string> recognised_map(double /*since*/) { return std::nullopt; }
  // One line for the program log.
  virtual void log_line(std::string_view /*line*/) {}
};

}  // namespace vq::matches
