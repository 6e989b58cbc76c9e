// POST /api/hotkey: changing, pausing and resuming the hotkey that starts and stops a recording.
#pragma once

#include <string>

#include "base/json.h"
#include "common/backend.h"

namespace vq::app {

// The stored combination: the preference `record_hotkey` when the key exists, else the
// configuration's; a value that is not text gives the empty text.
std::string record_hotkey_text(common::LiveView& view, const base::Json& config);

// {action: "pause"} → {ok}; {action: "resume"} → {ok, msg}; else a change to `hotkey` → {ok, msg,
// hotkey}. A refused change registers the previous combination again and keeps the preferences.
base::Json api_hotkey(common::Backend& backend, const base::Json& body);

}  // namespace vq::app
