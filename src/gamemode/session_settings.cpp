/*
 * Brings the game-session preferences, stored or posted, into one fixed shape and holds the
 * constant table of app categories. normalize_session_settings builds a complete object from data
 * that may be missing or mistyped, and merge_session_settings lays the usable keys of a request
 * over such an object. Both pass the keep list through clean_keep, and keep_set turns the result
 * into names for matching.
 */
#include "gamemode/session_settings.h"

#include <algorithm>
#include <array>

#include "base/json_lookup.h"
#include "base/unicode.h"

namespace vq::gamemode {
namespace {

constexpr std::array kCategories{
    SessionCategory{"wall", "Fondos animados", "Dibujan sin parar detrás del juego y le quitan GPU y CPU.",
                    true, true},
    SessionCategory{"rec", "Grabación y overlays", "Graban o dibujan encima del juego aunque no los uses.",
                    true, true},
    SessionCategory{"web", "Navegadores", "Las pestañas abiertas siguen ejecutando video y scripts.", true,
                    true},
    SessionCategory{"app", "Apps en segundo plano",
                    "Chat, música, launchers y nubes: siguen funcionando con menos prioridad.", true, true},
    SessionCategory{"rgb", "RGB y periféricos", "Sus efectos de luces consumen CPU en cada fotograma.", true,
                    true},
    SessionCategory{"stream", "Transmisión",
                    "Siguen transmitiendo en los núcleos de eficiencia, sin quitarle núcleos al juego.",
                    false, true},
};

constexpr bool kDefaultOn = true;
constexpr bool kDefaultTrim = true;

base::Json clean_keep(const base::Json* list) {
  base::Json out = base::Json::array();
  if (list == nullptr || !list->is_array()) return out;
  for (const auto& item : *list) {
    if (!item.is_string()) continue;
    const auto& text = item.get_ref<const std::string&>();
    // The comparison minds case, so "A.exe" and "a.exe" both stay in the list; keep_set later
    // folds them into one.
    if (text.empty() || std::find(out.begin(), out.end(), item) != out.end()) continue;
    out.push_back(text);
  }
  return out;
}

}  // namespace

base::Json normalize_session_settings(const base::Json* stored) {
  const base::Json* object = base::json_object(stored);
  base::Json out = base::Json::object();
  out["on"] = base::json_bool(base::json_member(object, "on")).value_or(kDefaultOn);
  out["trim"] = base::json_bool(base::json_member(object, "trim")).value_or(kDefaultTrim);
  out["keep"] = clean_keep(base::json_member(object, "keep"));
  return out;
}

// The result tells whether a usable key was present, not whether a value differs: `on` true over a
// stored true still gives true. A key of the wrong type is passed over as if absent.
bool merge_session_settings(base::Json& settings, const base::Json& body) {
  bool changed = false;
  for (const char* key : {"on", "trim"})
    if (const auto value = base::json_bool(base::json_member(body, key))) {
      settings[key] = *value;
      changed = true;
    }
  if (const auto* keep = base::json_array(base::json_member(body, "keep"))) {
    // The posted list replaces the old one, so an empty array clears it.
    settings["keep"] = clean_keep(keep);
    changed = true;
  }
  return changed;
}

std::set<std::string> keep_set(const base::Json& settings) {
  std::set<std::string> out;
  for (const auto& item : base::json_get_array(settings, "keep"))
    if (item.is_string()) out.insert(base::ascii_lower(item.get_ref<const std::string&>()));
  return out;
}

std::span<const SessionCategory> session_categories() { return kCategories; }

const SessionCategory* session_category(std::string_view kind) {
  const auto found =
      std::find_if(kCategories.begin(), kCategories.end(), [&](const auto& c) { return c.kind == kind; });
  // The pointer leads into the constant table, so it stays valid and nobody frees it; an unknown
  // kind gives null.
  return found == kCategories.end() ? nullptr : &*found;
}

}  // namespace vq::gamemode
