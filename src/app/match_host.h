// The back end's side of the match store: the operations the store asks of the program, and the
// store's start with its frame sink.
#pragma once

#include <memory>

#include "common/backend.h"
#include "frames/frame_stats.h"
#include "matches/backend_host.h"

namespace vq::app {

// The operations read the back end that made the store, which lives as long as the program.
// Writing the game's settings file and recording its backup answer "nothing": the store never
// calls them.
class BackendMatchHost : public matches::BackendHost {
 public:
  explicit BackendMatchHost(common::Backend& backend) : backend_(backend) {}

  base::Json get_prefs() override;
  bool set_prefs(const base::Json& prefs) override;
  bool game_running() override;
  base::Json game_process() override;
  base::Json analysis_info() override;
  base::Json app_config() override;
  base::Json game_config_context() override;
  base::Json game_config_files() override;
  base::Json cpu_topology() override;
  base::Json analyse_game_config(const base::Json& config, const base::Json& context) override;
  base::Json overlay_items() override;
  base::Result<gamesettings::GameConfigEditDone> write_game_config(
      const base::Json& edits, const std::filesystem::path& path,
      const std::filesystem::path& backup_folder) override;
  void record_game_config_backup(const base::Json& items) override;
  void start_map_recognition() override;
  std::optional<std::string> recognised_map(double since) override;
  void log_line(std::string_view line) override;

 private:
  common::Backend& backend_;
};

// Makes the match store from the data folder, publishes it in the back end and appends its sink to
// the frame capture's (after the recorder's).
void start_match_store(common::Backend& backend, const std::filesystem::path& data_dir,
                       const std::shared_ptr<frames::FrameHub>& hub);

}  // namespace vq::app
