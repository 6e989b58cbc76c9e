// The home page's notices of a new graphics driver or a game update: a version met for the first time
// after another one was seen is announced once, unless the player closed its notice already.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace vq::home {

struct NoticeFacts {
  std::optional<std::string> driver;       // the installed driver version, when known
  std::optional<std::string> game_stamp;   // "{mtime}-{size}" of the game's executable, when known
  base::Json seen = base::Json::object();  // the versions recorded before
  base::Json dismiss_driver;
  base::Json dismiss_game;
};

struct NoticeOutcome {
  base::Json notices = base::Json::array();  // the driver notice first, then the game notice
  base::Json seen;                           // the versions to record now
  bool seen_changed = false;
};

NoticeOutcome judge_notices(const NoticeFacts& facts);

// The executables that may be the game: the running game's path, then every cod*.exe directly inside
// each installation folder of `info`'s installs.cod.
std::vector<std::filesystem::path> game_executable_candidates(const base::Json& game_process,
                                                              const base::Json& info);

// "{seconds since 1970}-{size}" of the largest regular file among the candidates (the later one on a
// tie); nothing when none can be read or its time is not after 1970.
std::optional<std::string> game_version_stamp(const std::vector<std::filesystem::path>& candidates);

}  // namespace vq::home
