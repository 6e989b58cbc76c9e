/*
 * Reads and writes the page language in the preference store, and picks the text to show by it.
 * Missing preferences or a missing key count as Spanish.
 */
#include "app/player_language.h"

#include "base/json_lookup.h"
#include "common/translation.h"

namespace vq::app {

namespace {

constexpr std::string_view kEnglish = "en";
constexpr std::string_view kSpanish = "es";

}  // namespace

bool english_kept(const std::optional<base::Json>& preferences) {
  if (!preferences) return false;
  return base::json_text(base::json_member(*preferences, kLanguagePreference)) == kEnglish;
}

bool keep_page_language(common::LiveView& view, bool english) {
  const std::string_view wanted = english ? kEnglish : kSpanish;
  auto preferences = view.preferences.lock();
  // A store that isn't an object is left as it is, and false tells the caller there is nothing to
  // save.
  if (!preferences->is_object()) return false;
  // Spanish is what a store without the key means: a player who never chose writes nothing.
  const std::optional<std::string_view> kept =
      base::json_text(base::json_member(*preferences, kLanguagePreference));
  // With no key kept, an English poll writes "en" and returns true, while a Spanish one changes
  // nothing. The lock taken above covers both the comparison and the write.
  if (kept.value_or(kSpanish) == wanted) return false;
  (*preferences)[std::string(kLanguagePreference)] = std::string(wanted);
  return true;
}

std::string in_player_language(std::string_view spanish, bool english) {
  return english ? common::translate_text(spanish) : std::string(spanish);
}

}  // namespace vq::app
