// The play-session list of sesiones.json: read as found, each session given an id, and rewritten only
// when the player deletes sessions.
#pragma once

#include <filesystem>

#include "base/json.h"

namespace vq::home {

inline constexpr const char* kSessionsFile = "sesiones.json";

// The sessions of a file's value: a list as it stands, with "{start}|{minutes}" appended as `id` to
// each object that has none; an empty list for anything but a list.
base::Json sessions_with_ids(const base::Json& stored);

// The sessions of sesiones.json in `folder`; an empty list when it is missing or broken.
base::Json load_sessions(const std::filesystem::path& folder);

// {all: true} or {ids: [...]}: removes those sessions and answers {ok, msg}. Two deletions never
// interleave, and the file is replaced whole, so a failed write leaves the old list in place.
base::Json delete_sessions(const std::filesystem::path& folder, const base::Json& body);

}  // namespace vq::home
