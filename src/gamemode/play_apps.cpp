/*
 * Builds the list of apps game mode works with, by laying the stored choices over a fixed table
 * and appending the user's own executables, and applies single edits to those choices. Built-in
 * choices live under "apps" by id, the user's own as entries of the "custom" array. play_apps
 * turns both into PlayApp values, which the lookup, the page's JSON and the braking kind are then
 * worked out from. edit_play_apps sends a request to one of add, remove or change; these alter the
 * JSON they are given and leave saving it to the caller.
 */
#include "gamemode/play_apps.h"

#include <algorithm>
#include <array>

#include "base/json_lookup.h"
#include "base/unicode.h"

namespace vq::gamemode {
namespace {

// One row of the table. It has no field for closing: built_in_app leaves PlayApp::close at false,
// so only a stored choice can turn it on. The exes must be written in lower case, because they are
// compared exactly with lowered names.
struct BuiltInApp {
  std::string_view id;
  std::string_view name;
  std::string_view desc;
  AppGroup group;
  std::initializer_list<std::string_view> exes;
  std::initializer_list<std::string_view> services;
  bool affinity;
  bool priority;
};

// What game mode does to each app unless the user says otherwise. Streaming keeps its priority and
// only moves to the efficiency cores; route and controller tools are never touched.
const std::array kBuiltInApps{
    BuiltInApp{"obs",
               "OBS Studio",
               "Transmite y graba: pasa a los núcleos de eficiencia sin perder prioridad.",
               AppGroup::companion,
               {"obs64.exe", "obs32.exe", "obs.exe"},
               {},
               true,
               false},
    BuiltInApp{"streamlabs",
               "Streamlabs",
               "Transmisión en directo: núcleos de eficiencia, misma prioridad.",
               AppGroup::companion,
               {"streamlabs obs.exe", "streamlabs desktop.exe"},
               {},
               true,
               false},
    BuiltInApp{"tiktok_live",
               "TikTok LIVE Studio",
               "Transmisión en directo: núcleos de eficiencia, misma prioridad.",
               AppGroup::companion,
               {"tiktok live studio.exe", "tiktoklivestudio.exe"},
               {},
               true,
               false},
    BuiltInApp{"discord",
               "Discord",
               "Voz y chat: sigue funcionando con menos prioridad.",
               AppGroup::companion,
               {"discord.exe"},
               {},
               true,
               true},
    BuiltInApp{"teamspeak",
               "TeamSpeak",
               "Voz: sigue funcionando con menos prioridad.",
               AppGroup::companion,
               {"ts3client_win64.exe", "teamspeak.exe"},
               {},
               true,
               true},
    BuiltInApp{"spotify",
               "Spotify",
               "Música de fondo: suena igual con menos prioridad.",
               AppGroup::companion,
               {"spotify.exe"},
               {},
               true,
               true},
    BuiltInApp{"exitlag",
               "ExitLag",
               "Cambia la ruta de red del juego: no se toca.",
               AppGroup::companion,
               {"exitlag.exe"},
               {},
               false,
               false},
    BuiltInApp{"noping",
               "NoPing",
               "Cambia la ruta de red del juego: no se toca.",
               AppGroup::companion,
               {"noping.exe"},
               {},
               false,
               false},
    BuiltInApp{"onedrive",
               "OneDrive",
               "Sincroniza archivos y usa disco y red durante la partida.",
               AppGroup::closeable,
               {"onedrive.exe"},
               {},
               true,
               true},
    BuiltInApp{"dropbox",
               "Dropbox",
               "Sincroniza archivos y usa disco y red durante la partida.",
               AppGroup::closeable,
               {"dropbox.exe"},
               {"DbxSvc"},
               true,
               true},
    BuiltInApp{"google_drive",
               "Google Drive",
               "Sincroniza archivos y usa disco y red durante la partida.",
               AppGroup::closeable,
               {"googledrivefs.exe"},
               {},
               true,
               true},
    BuiltInApp{"icloud",
               "iCloud",
               "Sincroniza fotos y archivos en segundo plano.",
               AppGroup::closeable,
               {"icloudservices.exe", "iclouddrive.exe"},
               {},
               true,
               true},
    BuiltInApp{"creative_cloud",
               "Adobe Creative Cloud",
               "Busca actualizaciones y sincroniza en segundo plano.",
               AppGroup::closeable,
               {"creative cloud.exe", "adobe desktop service.exe"},
               {"AdobeUpdateService"},
               true,
               true},
    BuiltInApp{"teams",
               "Microsoft Teams",
               "Reuniones y chat de trabajo: mantiene la red y la CPU ocupadas.",
               AppGroup::closeable,
               {"ms-teams.exe", "teams.exe"},
               {},
               true,
               true},
    BuiltInApp{"epic",
               "Epic Games Launcher",
               "Descarga y actualiza juegos mientras juegas a otro.",
               AppGroup::closeable,
               {"epicgameslauncher.exe"},
               {"EpicOnlineServices"},
               true,
               true},
    BuiltInApp{"phone_link",
               "Enlace Móvil",
               "Refleja el teléfono y sus avisos en el PC.",
               AppGroup::closeable,
               {"phoneexperiencehost.exe"},
               {},
               true,
               true},
    BuiltInApp{"widgets",
               "Widgets de Windows",
               "Noticias y tiempo que se actualizan solos.",
               AppGroup::closeable,
               {"widgets.exe", "widgetservice.exe"},
               {},
               true,
               true},
    BuiltInApp{"ghub",
               "Logitech G HUB",
               "Perfiles del ratón y el teclado: no se toca.",
               AppGroup::untouched,
               {"lghub.exe", "lghub_agent.exe"},
               {},
               false,
               false},
    BuiltInApp{"synapse",
               "Razer Synapse",
               "Perfiles de periféricos: no se toca.",
               AppGroup::untouched,
               {"razer synapse 3.exe", "razer synapse service.exe"},
               {},
               false,
               false},
    BuiltInApp{"icue",
               "Corsair iCUE",
               "Perfiles de periféricos: no se toca.",
               AppGroup::untouched,
               {"icue.exe"},
               {},
               false,
               false},
    BuiltInApp{"ds4windows",
               "DS4Windows",
               "Hace funcionar el mando: no se toca.",
               AppGroup::untouched,
               {"ds4windows.exe"},
               {},
               false,
               false},
    BuiltInApp{"afterburner",
               "MSI Afterburner",
               "Controla el ventilador y el reloj de la GPU: no se toca.",
               AppGroup::untouched,
               {"msiafterburner.exe"},
               {},
               false,
               false},
    BuiltInApp{"steam",
               "Steam",
               "Lanza juegos y su overlay: no se toca.",
               AppGroup::untouched,
               {"steam.exe", "steamwebhelper.exe"},
               {},
               false,
               false},
};

// Marks the id of a user's own app, as in "custom:app.exe". No built-in id begins with it, so the
// prefix alone tells where a choice is stored and whether the app can be removed.
constexpr std::string_view kCustomPrefix = "custom:";
// Checked when an app is added; play_apps does not cut a stored list that is longer.
constexpr std::size_t kMostCustomApps = 40;
constexpr std::size_t kLongestExeName = 120;

// The order counts: change_choice acts on the first of these keys the request carries and then
// returns.
constexpr std::array kChoiceKeys{"close", "affinity", "priority"};

// A key missing from the choice keeps the value the app already has. For discord, {"affinity":
// false} gives affinity false, priority true from the table and close false.
void apply_choice(PlayApp& app, const base::Json* choice) {
  if (choice == nullptr || !choice->is_object()) return;
  app.affinity = base::json_get_bool(*choice, "affinity", app.affinity);
  app.priority = base::json_get_bool(*choice, "priority", app.priority);
  // The group is tested before the stored value, so "close": true written into the file by hand
  // still does not close an untouched app such as Steam.
  app.close = app.group != AppGroup::untouched && base::json_get_bool(*choice, "close", app.close);
}

PlayApp built_in_app(const BuiltInApp& entry) {
  PlayApp app;
  app.id = entry.id;
  app.name = entry.name;
  app.desc = entry.desc;
  app.group = entry.group;
  for (const auto exe : entry.exes) app.exes.emplace_back(exe);
  for (const auto service : entry.services) app.services.emplace_back(service);
  app.affinity = entry.affinity;
  app.priority = entry.priority;
  return app;
}

// A bare executable file name: no folder, no quotes, ending in ".exe".
std::optional<std::string> clean_exe_name(std::string_view text) {
  // Lowered before the checks, so that " App.EXE " passes as "app.exe" and later comparisons can
  // be exact.
  std::string name = base::ascii_lower(text);
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // Four characters would be ".exe" with no name before it, so "a.exe" is the shortest name
  // accepted.
  if (name.size() <= 4 || name.size() > kLongestExeName || !name.ends_with(".exe")) return std::nullopt;
  // Windows does not allow these characters in a file name. Refusing slashes and the colon also
  // turns away full paths such as c:\apps\app.exe.
  if (name.find_first_of("\\/:*?\"<>|") != std::string::npos) return std::nullopt;
  return name;
}

// Returns the list inside `choices`, not a copy, and puts an empty array in place of anything else
// found there. `choices` must already be an object, which edit_play_apps sees to before any edit.
base::Json& custom_list(base::Json& choices) {
  base::Json& list = choices["custom"];
  if (!list.is_array()) list = base::Json::array();
  return list;
}

// Creates the levels "apps" and then the id as needed, replacing whatever is not an object, so the
// caller can assign a key straight away. The reference points into `choices`.
base::Json& choice_of(base::Json& choices, const std::string& id) {
  base::Json& apps = choices["apps"];
  if (!apps.is_object()) apps = base::Json::object();
  base::Json& choice = apps[id];
  if (!choice.is_object()) choice = base::Json::object();
  return choice;
}

// The comparison is exact, so `exe` must be spelled as stored; add_custom stores the cleaned
// lower-case name. The pointer goes into the array and holds only until an entry is added or
// removed. Null when no entry matches.
base::Json* custom_entry(base::Json& choices, std::string_view exe) {
  for (auto& entry : custom_list(choices)) {
    if (base::json_get_text(entry, "exe") == exe) return &entry;
  }
  return nullptr;
}

PlayAppsEdit add_custom(base::Json& choices, const base::Json& add) {
  const auto text = base::json_text(&add);
  // A request without text and a name that fails the checks end in the same message.
  const auto exe = text ? clean_exe_name(*text) : std::nullopt;
  if (!exe) return {false, "Escribe el nombre del ejecutable, por ejemplo app.exe."};
  for (const auto& entry : kBuiltInApps) {
    // An executable of the table cannot be added again: discord.exe already belongs to Discord,
    // and play_apps would skip the second entry anyway.
    if (std::find(entry.exes.begin(), entry.exes.end(), *exe) != entry.exes.end())
      return {false, std::string(entry.name) + " ya está en la lista."};
  }
  if (custom_entry(choices, *exe) != nullptr) return {false, *exe + " ya está en la lista."};
  // With 39 entries the fortieth is still taken; with 40 the request is refused.
  if (custom_list(choices).size() >= kMostCustomApps)
    return {false, "La lista ya tiene demasiadas apps propias."};
  base::Json entry = base::Json::object();
  entry["exe"] = *exe;
  // The switches are written out with the same values play_apps gives an own app that has none
  // stored. Closing starts off, since it has to be asked for.
  entry["close"] = false;
  entry["affinity"] = true;
  entry["priority"] = true;
  custom_list(choices).push_back(std::move(entry));
  return {true, *exe + " añadida: bajará su prioridad mientras juegas."};
}

PlayAppsEdit remove_custom(base::Json& choices, std::string_view id) {
  // Built-in ids lack the prefix, so an app of the table cannot be removed, only changed.
  if (!id.starts_with(kCustomPrefix)) return {false, "Solo se pueden quitar las apps que añadiste tú."};
  const std::string_view exe = id.substr(kCustomPrefix.size());
  base::Json& list = custom_list(choices);
  const auto found = std::find_if(list.begin(), list.end(), [&](const base::Json& entry) {
    return base::json_get_text(entry, "exe") == exe;
  });
  if (found == list.end()) return {false, "Esa app ya no está en la lista."};
  // The app's choices are part of its entry and go with it; adding the same name later starts from
  // the defaults.
  list.erase(found);
  return {true, std::string(exe) + " quitada de la lista."};
}

// Whatever is neither "close" nor "affinity" is worded as the priority switch, so the key must be
// one of kChoiceKeys.
std::string choice_message(const PlayApp& app, std::string_view key, bool on) {
  if (key == "close")
    return app.name +
           (on ? ": se cerrará al empezar a jugar y se abrirá al terminar." : ": ya no se cerrará al jugar.");
  if (key == "affinity")
    return app.name + (on ? ": irá a los núcleos de eficiencia mientras juegas."
                          : ": se queda en sus núcleos mientras juegas.");
  return app.name +
         (on ? ": bajará su prioridad mientras juegas." : ": mantiene su prioridad mientras juegas.");
}

PlayAppsEdit change_choice(base::Json& choices, const base::Json& body) {
  const std::string id = base::json_get_text(body, "id");
  // The list is built from the choices as they stand before the edit. `app` points into this
  // separate copy, so its name and group can still be read after `choices` has changed.
  const std::vector<PlayApp> apps = play_apps(choices);
  const auto app = std::find_if(apps.begin(), apps.end(), [&](const PlayApp& a) { return a.id == id; });
  if (app == apps.end()) return {false, "Esa app no está en la lista."};
  for (const char* key : kChoiceKeys) {
    // `on` says whether the key was given at all, and its value is the new state. An absent key is
    // passed over, while an explicit false is a change like any other.
    const auto on = base::json_bool(base::json_member(body, key));
    if (!on) continue;
    // Refused before anything is stored. The value does not matter here: "close": false for an
    // untouched app gets the same answer.
    if (std::string_view(key) == "close" && app->group == AppGroup::untouched)
      return {false, app->name + " no se cierra nunca: la necesitan tus periféricos o el juego."};
    if (id.starts_with(kCustomPrefix)) {
      (*custom_entry(choices, std::string_view(id).substr(kCustomPrefix.size())))[key] = *on;
    } else {
      // Only the switch that was changed is stored for a built-in app, so its other switches go on
      // following the table's defaults.
      choice_of(choices, id)[key] = *on;
    }
    // One request changes one switch: {"close": true, "affinity": false} sets close and leaves
    // affinity as it was.
    return {true, choice_message(*app, key, *on)};
  }
  return {false, "No se indicó qué cambiar."};
}

}  // namespace

std::string_view app_group_word(AppGroup group) {
  // There is no default case, so a compiler that checks enum switches can point out a group added
  // later. `custom` leaves the switch for the return below, which also gives a word for a value
  // outside the enum.
  switch (group) {
    case AppGroup::companion:
      return "companion";
    case AppGroup::closeable:
      return "closeable";
    case AppGroup::untouched:
      return "untouched";
    case AppGroup::custom:
      break;
  }
  return "custom";
}

std::vector<PlayApp> play_apps(const base::Json& choices) {
  const base::Json* stored =
      choices.is_object() ? base::json_object(base::json_member(choices, "apps")) : nullptr;
  std::vector<PlayApp> apps;
  // Built-in apps come first, in table order. They must all be in place before the user's own are
  // read, because the duplicate test below searches what has been gathered so far.
  for (const auto& entry : kBuiltInApps) {
    PlayApp app = built_in_app(entry);
    apply_choice(app, base::json_member(stored, entry.id));
    apps.push_back(std::move(app));
  }
  const base::Json* custom =
      choices.is_object() ? base::json_array(base::json_member(choices, "custom")) : nullptr;
  if (custom == nullptr) return apps;
  for (const auto& entry : *custom) {
    const auto text = base::json_text(base::json_member(entry, "exe"));
    const auto exe = text ? clean_exe_name(*text) : std::nullopt;
    // Skips names that do not pass the checks and names already covered. Since own apps join
    // `apps` as they are read, a repeated entry counts once and the first one wins; an entry
    // naming an executable of the table gives way to the built-in app.
    if (!exe || play_app_of_exe(apps, *exe) != nullptr) continue;
    PlayApp app;
    // The id is made from the cleaned name, so "App.exe" in the file becomes "custom:app.exe".
    app.id = std::string(kCustomPrefix) + *exe;
    app.name = *exe;
    app.group = AppGroup::custom;
    app.exes = {*exe};
    // Defaults for an own app, set before its entry is applied so that a switch missing there
    // keeps them.
    app.affinity = true;
    app.priority = true;
    apply_choice(app, &entry);
    apps.push_back(std::move(app));
  }
  return apps;
}

// Returns the first app that lists the executable, or null. The pointer refers to an element of
// `apps`, so the caller's list has to outlive it; a list made as a temporary in the call would
// leave it dangling.
const PlayApp* play_app_of_exe(std::span<const PlayApp> apps, std::string_view exe) {
  const std::string lower = base::ascii_lower(exe);
  for (const auto& app : apps) {
    if (std::find(app.exes.begin(), app.exes.end(), lower) != app.exes.end()) return &app;
  }
  return nullptr;
}

// `running_exes` must hold lower-case names, because the lookup is exact and the apps' own names
// are in lower case.
base::Json play_apps_json(std::span<const PlayApp> apps, const std::set<std::string>& running_exes) {
  base::Json list = base::Json::array();
  for (const auto& app : apps) {
    base::Json exes = base::Json::array();
    bool running = false;
    for (const auto& exe : app.exes) {
      exes.push_back(exe);
      // One running executable is enough: teams.exe alone marks Microsoft Teams as running even
      // when ms-teams.exe is not.
      running |= running_exes.contains(exe);
    }
    base::Json item = base::Json::object();
    item["id"] = app.id;
    item["name"] = app.name;
    item["desc"] = app.desc;
    item["category"] = std::string(app_group_word(app.group));
    item["exes"] = std::move(exes);
    item["running"] = running;
    item["affinity"] = app.affinity;
    item["priority"] = app.priority;
    item["close"] = app.close;
    // Follows the same rule by which change_choice refuses to close an untouched app, so the page
    // can know it beforehand.
    item["can_close"] = app.group != AppGroup::untouched;
    list.push_back(std::move(item));
  }
  return base::Json{{"apps", std::move(list)}};
}

// Priority is asked before affinity, so an app with both switches on is braked and not merely
// moved.
std::optional<std::string> kind_with_choices(std::span<const PlayApp> apps, std::string_view exe,
                                             std::optional<std::string> detected) {
  const PlayApp* app = play_app_of_exe(apps, exe);
  if (app == nullptr) return detected;
  // A detected kind is kept unless it is "stream", which would only move the process. Spotify with
  // its defaults gives "app" when nothing or "stream" was detected, and keeps any other kind.
  if (app->priority) return detected && *detected != "stream" ? detected : std::optional<std::string>("app");
  // OBS with its defaults has affinity on and priority off, so it is "stream" whatever was
  // detected.
  if (app->affinity) return "stream";
  // With both switches off the detected kind is dropped too, which is how ExitLag is left alone by
  // default.
  return std::nullopt;
}

PlayAppsEdit edit_play_apps(base::Json& choices, const base::Json& body) {
  // The edits below index `choices` by key, so anything that is not an object is first replaced by
  // an empty one.
  if (!choices.is_object()) choices = base::Json::object();
  if (!body.is_object()) return {false, "No se indicó qué cambiar."};
  // "add" is looked at first, then "remove"; a request that carries either does not also change a
  // switch. An "add" of the wrong kind is refused by add_custom, while a "remove" without text
  // falls through to change_choice.
  if (const base::Json* add = base::json_member(body, "add")) return add_custom(choices, *add);
  if (const auto remove = base::json_text(base::json_member(body, "remove")))
    return remove_custom(choices, *remove);
  return change_choice(choices, body);
}

}  // namespace vq::gamemode
