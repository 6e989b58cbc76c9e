// The language the player chose on the pages, for what the program shows outside them: the tray, its
// balloons and the message boxes. The pages' polls say it while they run; it is kept in ajustes.json
// so that a start, a second copy and the uninstaller, which have no page yet, speak it too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "common/live_view.h"

namespace vq::app {

// The preference that keeps it: "en" or "es".
inline constexpr std::string_view kLanguagePreference = "lang";

// Whether the preferences (ajustes.json as read, or the live store) keep English.
bool english_kept(const std::optional<base::Json>& preferences);

// Keeps the language of the page's latest poll in the store; true when that changed the store, which
// the caller then saves.
bool keep_page_language(common::LiveView& view, bool english);

// A Spanish text as the player reads it: through the program's table when English was chosen.
std::string in_player_language(std::string_view spanish, bool english);

}  // namespace vq::app
