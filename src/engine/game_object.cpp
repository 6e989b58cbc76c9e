/*
 * Builds the snapshot's game object from the watched target. Both forms start from the same common
 * members and add no_fps last; the full form also looks the pid up in the process list and the
 * processor readings. It therefore reports the game as not running once its process has left the
 * list, even while the target is still set.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "base/unicode.h"

namespace vq::engine {
namespace {

constexpr std::string_view kNoFrameCounterExe = "bf6.exe";

base::Json not_running() {
  base::Json game = base::Json::object();
  game["running"] = false;
  return game;
}

// Null also when the info is no object or lacks the key, so title and main are present in the
// result either way.
base::Json info_member(const base::Json& info, const char* key) {
  if (!info.is_object()) return nullptr;
  const auto member = info.find(key);
  return member == info.end() ? base::Json() : *member;
}

base::Json running_game(const CaptureTarget& game) {
  base::Json object = base::Json::object();
  object["running"] = true;
  object["name"] = game.exe;
  object["pid"] = game.pid;
  object["title"] = info_member(game.info, "title");
  object["main"] = info_member(game.info, "main");
  object["path"] = game.path ? base::Json(*game.path) : base::Json();
  return object;
}

// The capture does not run for this game, so there is no frame counter to show.
bool has_no_frame_counter(const CaptureTarget& game) {
  return base::ascii_iequals(game.exe, kNoFrameCounterExe);
}

// Unix seconds when the game's process started; when the process list gave no creation time, when the
// engine took it.
double game_started_at(const CaptureTarget& game) {
  constexpr std::int64_t kUnixEpochAsFiletime = 116444736000000000LL;
  constexpr double kFiletimeTicksPerSec = 1e7;
  // Also covers a create_time left at 0. A value 10,000,000 ticks past the epoch gives 1.0 second.
  if (game.create_time <= kUnixEpochAsFiletime) return game.detected_at;
  return static_cast<double>(game.create_time - kUnixEpochAsFiletime) / kFiletimeTicksPerSec;
}

}  // namespace

base::Json short_game_json(const std::optional<CaptureTarget>& game) {
  if (!game) return not_running();
  base::Json object = running_game(*game);
  object["no_fps"] = has_no_frame_counter(*game);
  return object;
}

base::Json full_game_json(const std::optional<CaptureTarget>& game, std::span<const core::ProcInfo> processes,
                          const sys::ProcessCpuShares& cpu, double now) {
  if (!game) return not_running();
  const auto row =
      std::find_if(processes.begin(), processes.end(),
                   [pid = game->pid](const core::ProcInfo& process) { return process.pid == pid; });
  if (row == processes.end()) return not_running();
  base::Json object = running_game(*game);
  const auto reading = cpu.find(game->pid);
  // A game without a reading yet shows 0 rather than null.
  object["cpu"] = base::json_number(reading == cpu.end() ? 0.0 : reading->second);
  object["threads"] = row->thread_count;
  // Held at zero, since a start time later than `now` would give a negative uptime.
  object["uptime"] = base::json_number(std::max(0.0, now - game_started_at(*game)));
  object["no_fps"] = has_no_frame_counter(*game);
  return object;
}

}  // namespace vq::engine
