// The game-session preferences (`gsession` in ajustes.json) and the categories of background apps
// that a session brakes.
#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::gamemode {

// {on, trim, keep} with their defaults (true, true, []) for what is missing or of the wrong type;
// `keep` holds unique non-empty texts.
base::Json normalize_session_settings(const base::Json* stored);

// Takes the known keys of a request body onto the settings; false when the body holds none.
bool merge_session_settings(base::Json& settings, const base::Json& body);

// The keep list as lower-case executable names.
std::set<std::string> keep_set(const base::Json& settings);

struct SessionCategory {
  std::string_view kind;  // the background-app kind word that selects it
  std::string_view name;
  std::string_view why;
  bool priority = false;  // lowered to below normal, throttled and trimmed
  bool affinity = false;  // moved to the efficiency cores when there are any
};

std::span<const SessionCategory> session_categories();
const SessionCategory* session_category(std::string_view kind);

}  // namespace vq::gamemode
