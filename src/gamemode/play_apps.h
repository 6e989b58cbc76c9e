// The game-mode app list: well-known apps in four groups (companions of the game, apps that can go
// while playing, controllers and drivers that are left alone, and the user's own), each with what
// game mode does to it. The user's choices live in apps_modo_juego.json; no app is closed unless
// the user asks for it.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::gamemode {

inline constexpr char kPlayAppsFile[] = "apps_modo_juego.json";

enum class AppGroup { companion, closeable, untouched, custom };
std::string_view app_group_word(AppGroup group);

struct PlayApp {
  std::string id;
  std::string name;
  std::string desc;  // empty for the user's own
  AppGroup group = AppGroup::custom;
  std::vector<std::string> exes;      // lower case
  std::vector<std::string> services;  // Windows services that belong to it, stopped with it
  bool affinity = false;              // moved to the efficiency cores while playing
  bool priority = false;              // below-normal priority while playing
  bool close = false;                 // closed at the game's start, reopened after it
};

// The list as the user has it: the built-in apps with the stored choices over their defaults, then
// the user's own apps. `choices` is the content of apps_modo_juego.json (anything else: none).
std::vector<PlayApp> play_apps(const base::Json& choices);

// The app an executable name (any case) belongs to.
const PlayApp* play_app_of_exe(std::span<const PlayApp> apps, std::string_view exe);

// {apps: [{id, name, desc, category, exes, running, affinity, priority, close, can_close}], groups}.
base::Json play_apps_json(std::span<const PlayApp> apps, const std::set<std::string>& running_exes);

// Applies one edit of the page to the stored choices: {id, close|affinity|priority: bool}, {add:
// "app.exe"} or {remove: id}. The reply's `msg` says what changed or why nothing did.
struct PlayAppsEdit {
  bool ok = false;
  std::string msg;
};
PlayAppsEdit edit_play_apps(base::Json& choices, const base::Json& body);

// The braking kind of a process once the user's choices are heard: an app of the list is braked
// ("app") when its priority is lowered, only moved to the efficiency cores ("stream") when just its
// affinity is, and left alone (nothing) otherwise; other executables keep `detected`.
std::optional<std::string> kind_with_choices(std::span<const PlayApp> apps, std::string_view exe,
                                             std::optional<std::string> detected);

}  // namespace vq::gamemode
