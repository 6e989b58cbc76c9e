/*
 * Answers what the match store asks of the program and brings that store to life. The host's
 * methods mostly forward to the back end at the moment of the call, so the store sees current
 * preferences, configuration and game state. start_match_store loads the store with such a host,
 * connects it to the captured frames and then publishes it for the rest of the program.
 */
#include "app/match_host.h"

#include "analysis/game_config_choice.h"
#include "base/clock.h"
#include "base/file_path.h"
#include "base/json_tree.h"
#include "core/local_time.h"
#include "core/program_log.h"
#include "frames/frame_record.h"
#include "gamesettings/dlss_recommendation.h"
#include "gamesettings/game_config_analysis.h"
#include "history/history_store.h"
#include "matches/map_recognition.h"
#include "matches/match_store.h"
#include "matches/ocr_map_table.h"
#include "overlay/overlay_settings.h"

namespace vq::app {

base::Json BackendMatchHost::get_prefs() { return backend_.live->preferences.snapshot(); }

bool BackendMatchHost::set_prefs(const base::Json& prefs) {
  // The lock on the preferences is a temporary that ends with the assignment, before save_settings
  // is given the same view. save_settings answers with something that tests true on failure, hence
  // the negation. The new preferences stay in memory even when saving fails.
  common::LiveView& view = *backend_.live;
  *view.preferences.lock() = prefs;
  return !common::save_settings(view);
}

base::Json BackendMatchHost::overlay_items() { return overlay::overlay_items(); }

bool BackendMatchHost::game_running() { return common::is_game_running(*backend_.live); }

base::Json BackendMatchHost::game_process() { return common::game_process_info(*backend_.live); }

base::Json BackendMatchHost::analysis_info() { return common::cached_info(backend_); }

base::Json BackendMatchHost::app_config() { return backend_.config.snapshot(); }

base::Json BackendMatchHost::game_config_context() { return analysis::game_config_context(backend_); }

base::Json BackendMatchHost::game_config_files() {
  return analysis::list_game_config_files(backend_, analysis::machine_config_file_sources());
}

base::Json BackendMatchHost::cpu_topology() {
  // The copy must stay in a local: `topology` points into it until the return has copied the value
  // out.
  const base::Json info = common::cached_info(backend_);
  // contains comes before the const operator[], which must not be used with a missing key. A
  // missing, null or empty topology becomes {}, so the caller gets an object in those cases.
  const base::Json* topology =
      info.is_object() && info.contains("cpu_topology") ? &info["cpu_topology"] : nullptr;
  return topology && base::json_truthy(*topology) ? *topology : base::Json::object();
}

base::Json BackendMatchHost::analyse_game_config(const base::Json& config, const base::Json& context) {
  return gamesettings::analyze_game_config(config, context, gamesettings::dlss_advised_mode());
}

base::Result<gamesettings::GameConfigEditDone> BackendMatchHost::write_game_config(
    const base::Json& edits, const std::filesystem::path& path, const std::filesystem::path& backup_folder) {
  return gamesettings::apply_game_config_edits(base::path_to_utf8(path), edits, backup_folder);
}

void BackendMatchHost::record_game_config_backup(const base::Json& items) {
  history::record_gamecfg_backup(items);
}

void BackendMatchHost::start_map_recognition() {
  common::LiveView& view = *backend_.live;
  // The process id is copied out within the block, so the lock on the current game is released
  // before recognition starts. With no game the id stays empty and recognition is still asked to
  // start.
  std::optional<std::uint32_t> pid;
  {
    const auto game = view.current_game.lock();
    if (game->has_value()) pid = (*game)->pid;
  }
  // The run's thread keeps the live view it asks whether the game still runs.
  matches::start_map_recognition(
      pid, [shared = backend_.live] { return common::is_game_running(*shared); }, base::now_unix_secs());
}

std::optional<std::string> BackendMatchHost::recognised_map(double since) {
  return matches::recognised_map(since);
}

void BackendMatchHost::log_line(std::string_view line) { core::log_line(line); }

void start_match_store(common::Backend& backend, const std::filesystem::path& data_dir,
                       const std::shared_ptr<frames::FrameHub>& hub) {
  matches::SharedMatchStore store = matches::load_match_store(
      data_dir, std::make_shared<BackendMatchHost>(backend), base::now_unix_secs,
      [](double unix_secs, std::string_view pattern) { return core::format_local_time(unix_secs, pattern); });
  // Without a hub the store is published all the same, but no frame sink is added for it. The sink
  // captures its own shared pointer, so the store lives at least as long as the sink does.
  if (hub) {
    hub->sinks.lock()->push_back(
        [store](const frames::FrameRecord& frame) { matches::match_frame_sink(*store, frame.ft); });
  }
  // Moving comes last: the sink has taken its copy by now, and `store` is empty afterwards.
  backend.matches.publish(std::move(store));
}

}  // namespace vq::app
