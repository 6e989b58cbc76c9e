// POST /api/prefs: the few preferences the pages change (the tour, the hitch beep, the length and
// delay of recordings, light mode while playing), saved to ajustes.json.
#pragma once

#include <cstdint>
#include <functional>
#include <system_error>

#include "base/json.h"
#include "common/live_view.h"

namespace vq::app {

inline constexpr std::int64_t kMaxRecDurationSecs = 3600;
inline constexpr std::int64_t kMaxRecDelaySecs = 30;
inline constexpr std::int64_t kDefaultRecDurationSecs = 30;

// Saves the preference store; the error of the write.
using SavePreferences = std::function<std::error_code(common::LiveView& view)>;

// Applies the keys the body sends, saves the store and answers {ok, prefs, msg}; `ok` is false when
// the save failed, the store keeping the change.
base::Json handle_prefs(common::LiveView& view, const base::Json& body, const SavePreferences& save);

// The same, saving with common::save_settings.
base::Json handle_prefs(common::LiveView& view, const base::Json& body);

// A recording length or delay as the store keeps it: whole seconds from 0 to `most`; `fallback` for
// a value that is not a number.
std::int64_t stored_seconds(const base::Json& value, std::int64_t most, std::int64_t fallback);

}  // namespace vq::app
