// The game-mode notices over the game: what was switched off when it started, and what is being
// put back when it closes. A notice is shown only when something was actually changed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vq::gamemode {

struct PlayChanges {
  bool services_on = false;  // pausing services while playing
  std::uint64_t services = 0;
  bool braking_on = false;  // the game session's switch
  std::uint64_t braked = 0;
  bool notifications_muted = false;
  bool onedrive_closed = false;
};

struct NoticeText {
  std::string title;
  std::vector<std::string> lines;
};

// Nothing when no line applies.
std::optional<NoticeText> start_notice(const PlayChanges& changes, bool english);
std::optional<NoticeText> exit_notice(const PlayChanges& changes, bool english);

// What the service pause of the Windows tweaks reports; set by start-up once that part runs.
struct ServicePauseReaders {
  std::function<bool()> busy;                             // a pause run is still stopping services
  std::function<std::pair<bool, std::uint64_t>()> state;  // (pause on, paused now)
};
void set_service_pause_readers(ServicePauseReaders readers);

// What is changed now, read from the parts that change it.
PlayChanges play_changes_now();

// The start notice, on a thread of its own: about 4 s after the start (longer while services are
// still being paused, 30 s at most), and not at all when the game has closed meanwhile.
void start_game_mode_notice(std::uint32_t game_pid);
// The exit notice for changes read before they are undone.
void show_exit_notice(const PlayChanges& changes);

}  // namespace vq::gamemode
