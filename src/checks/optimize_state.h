// The optimisation state: what the home page and the optimisation flow remember between runs (the
// profile and when the PC was optimised, the checks green afterwards, the ignored checks, the render
// thread choices, the notices seen). One JSON object of the back end, kept in optimizacion.json; every
// change is stored at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/json.h"
#include "common/backend.h"

namespace vq::checks {

// A copy of the value under `key`; null when the key is absent.
base::Json optimize_state_get(common::Backend& backend, std::string_view key);

// What a player's choice kept here answers when the file cannot be written: it holds in this run only.
inline constexpr std::string_view kChoiceNotSaved = "No se pudo guardar: VQ Control lo olvidará al cerrarse.";

// Stores every pair in order (a present key keeps its place, a new one goes last) and rewrites the
// file, all under the state's lock. A failed write leaves the new values in memory and returns its
// error, for a caller that tells the player.
std::error_code optimize_state_set(common::Backend& backend,
                                   const std::vector<std::pair<std::string, base::Json>>& pairs);

// Reads, changes and stores one key as one step under the lock, so that two requests that each change
// the same key (the ignore list) never lose one another's change. `change` gets the value (null when
// absent) and leaves it as it is to be stored; it runs under the lock and must not reach the state.
// Returns the write's error as `optimize_state_set` does.
std::error_code optimize_state_update(common::Backend& backend, std::string_view key,
                                      const std::function<void(base::Json& value)>& change);

// The check ids the player ignores (the state's `ignored`).
std::vector<std::string> optimize_ignored_ids(common::Backend& backend);

// The rows green after the last optimisation (the state's `green_ids`) that are yellow or red now.
base::Json reverted_checks(common::Backend& backend, const base::Json& rows);

}  // namespace vq::checks
