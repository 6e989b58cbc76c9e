/*
 * Turns the settings files found on the PC into a JSON choice with one option per game version.
 * config_choice does the deciding from its arguments alone: it drops files that are not settings
 * files, takes the newest option as the default and lets a valid pick override it.
 * list_game_config_files feeds it from the sources and the pick stored in the back end, and
 * game_config_choice then copies the selected option into the shared configuration. api_cfg_game
 * stores a new pick first and runs that same path, so its reply already reflects the pick.
 * game_config_context later analyses a snapshot of that configuration.
 */
#include "analysis/game_config_choice.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/unicode.h"
#include "gamesettings/config_paths.h"
#include "gamesettings/dlss_recommendation.h"
#include "gamesettings/game_config_analysis.h"

namespace vq::analysis {
namespace {

struct GameVersion {
  std::string_view id;
  std::string_view name;
  std::string_view tag;  // the part of the settings file's name that tells the version
};

constexpr std::array kVersions{
    GameVersion{"bo7", "Black Ops 7", "cod25"},
    GameVersion{"mw4", "Modern Warfare 4", "cod26"},
};

constexpr GameVersion kBf6{"bf6", "Battlefield 6", "bf6"};
constexpr std::string_view kBf6File = "PROFSAVE_profile";
constexpr std::string_view kBf6Note = "Incluye Battlefield 6 y REDSEC.";
constexpr std::string_view kChoiceNote = "Cada opción incluye el multijugador y el VQ de esa versión.";
// The default when no version has a file with a readable change time and no Battlefield 6 profile
// was found.
constexpr std::string_view kFallbackId = "bo7";

// A file without a text path gives an empty name, which is_settings_file then rejects. The lower
// case matters because the version tags and the name tests are written in lower case.
std::string lower_file_name(const base::Json& file) {
  const std::string_view path = base::json_text(base::json_member(file, "path")).value_or("");
  return base::ascii_lower(gamesettings::path_file_name(path));
}

// The name must start with "s." and must not contain "_bu" anywhere: "S.1.cod25.txt" is kept,
// "s.1.cod25_bu.txt" is dropped.
bool is_settings_file(const base::Json& file) {
  const std::string name = lower_file_name(file);
  return name.starts_with("s.") && name.find("_bu") == std::string::npos;
}

base::Json time_or_null(std::optional<double> mt, const std::function<std::string(double)>& format_time) {
  if (!mt) return nullptr;
  return format_time(*mt);
}

// A null file still yields an option, with file, mt and mtime all null, so each version stays in
// the list whether or not its file exists. mt keeps the raw number for comparing, while mtime is
// the same moment as text.
base::Json option(const GameVersion& version, const base::Json* file,
                  const std::function<std::string(double)>& format_time) {
  base::Json entry = base::Json::object();
  entry["id"] = version.id;
  entry["name"] = version.name;
  entry["tag"] = version.tag;
  std::optional<double> mt;
  if (file != nullptr) {
    const std::string_view path = base::json_text(base::json_member(*file, "path")).value_or("");
    entry["file"] = std::string(gamesettings::path_file_name(path));
    mt = base::json_double(base::json_member(*file, "mtime"));
  } else {
    entry["file"] = nullptr;
  }
  entry["mt"] = mt ? base::Json(*mt) : base::Json(nullptr);
  entry["mtime"] = time_or_null(mt, format_time);
  return entry;
}

// The first match in list order wins, whatever its change time, so the order of the incoming files
// decides between several files of one version. The result points into the vector and is valid
// only while that vector lives unchanged.
const base::Json* first_file_of(const std::vector<base::Json>& files, const GameVersion& version) {
  for (const base::Json& file : files) {
    if (lower_file_name(file).find(version.tag) != std::string::npos) return &file;
  }
  return nullptr;
}

std::optional<std::string> stored_pick(common::Backend& backend) {
  return backend.cfg_game_choice.snapshot();
}

// The pointer returned leads into the choice passed in, so that JSON must outlive it and stay
// unmodified. An entry whose id is missing or not text never matches.
const base::Json* option_with_id(const base::Json& choice, std::string_view id) {
  const base::Json* options = base::json_array(base::json_member(choice, "options"));
  if (options == nullptr) return nullptr;
  for (const base::Json& entry : *options) {
    if (base::json_text(base::json_member(entry, "id")) == id) return &entry;
  }
  return nullptr;
}

}  // namespace

base::Json config_choice(const std::vector<base::Json>& files, const std::optional<Bf6ProfileFound>& bf6,
                         const std::optional<std::string>& pick,
                         const std::function<std::string(double)>& format_time) {
  // The copies in this vector must stay put while options are built, since first_file_of hands out
  // pointers into it.
  std::vector<base::Json> kept;
  for (const base::Json& file : files) {
    if (is_settings_file(file)) kept.push_back(file);
  }
  base::Json options = base::Json::array();
  std::string default_id(kFallbackId);
  // Stays empty until a version has a change time. With cod25 at 100 and cod26 at 200 it goes to
  // 100 and then 200, and the default ends as mw4.
  std::optional<double> newest;
  for (const GameVersion& version : kVersions) {
    base::Json entry = option(version, first_file_of(kept, version), format_time);
    const std::optional<double> mt = base::json_double(base::json_member(entry, "mt"));
    // An earlier version keeps a tie.
    if (mt && (!newest || *mt > *newest)) {
      newest = mt;
      default_id = std::string(version.id);
    }
    options.push_back(std::move(entry));
  }
  if (bf6) {
    // Without a dated version file the profile becomes the default even if its own time is
    // unknown. Otherwise it must be strictly newer: 200 against 200 leaves the version's file as
    // the default.
    if (!newest || (bf6->mtime && *bf6->mtime > *newest)) default_id = std::string(kBf6.id);
    base::Json entry = base::Json::object();
    entry["id"] = kBf6.id;
    entry["name"] = kBf6.name;
    entry["tag"] = kBf6.tag;
    entry["file"] = kBf6File;
    entry["mt"] = bf6->mtime ? base::Json(*bf6->mtime) : base::Json(nullptr);
    entry["mtime"] = time_or_null(bf6->mtime, format_time);
    entry["note"] = kBf6Note;
    options.push_back(std::move(entry));
  }
  base::Json choice = base::Json::object();
  // A pick counts only if it is among the options built above. Picking bf6 with no profile found
  // therefore falls back to the default and reports manual as false. The options are copied for
  // this lookup because the originals are moved into the choice further down.
  const bool picked = pick && option_with_id(base::Json{{"options", options}}, *pick) != nullptr;
  choice["sel"] = picked ? *pick : default_id;
  choice["manual"] = picked;
  choice["default"] = default_id;
  choice["options"] = std::move(options);
  choice["note"] = kChoiceNote;
  return choice;
}

// The finders and mtime_of may be empty functions, which count as nothing found or no time known.
// format_time must be set as soon as a file carries a change time.
base::Json list_game_config_files(common::Backend& backend, const ConfigFileSources& sources) {
  const std::vector<base::Json> files =
      sources.find_game_config_files ? sources.find_game_config_files() : std::vector<base::Json>{};
  std::optional<Bf6ProfileFound> bf6;
  if (sources.find_bf6_profile) {
    if (const std::optional<std::string> profile = sources.find_bf6_profile()) {
      Bf6ProfileFound found;
      if (sources.mtime_of) found.mtime = sources.mtime_of(*profile);
      // A negative time is treated as unknown, but the profile itself still counts as found and
      // gets its option.
      if (found.mtime && *found.mtime < 0) found.mtime.reset();
      bf6 = found;
    }
  }
  return config_choice(files, bf6, stored_pick(backend), sources.format_time);
}

base::Json game_config_choice(common::Backend& backend, const ConfigFileSources& sources) {
  base::Json choice = list_game_config_files(backend, sources);
  const std::string sel(base::json_text(base::json_member(choice, "sel")).value_or(""));
  // Returns before the configuration is locked, so the keys of the previous choice survive.
  if (sel == kBf6.id) return choice;
  const base::Json* chosen = option_with_id(choice, sel);
  const base::Json* tag = base::json_member(chosen, "tag");
  const base::Json* name = base::json_member(chosen, "name");
  // Taken only after the file search has finished, and held to the end of the function so the four
  // keys change together for whoever else takes this lock.
  auto config = backend.config.lock();
  // Writing by key needs an object, so any other kind of value is replaced by an empty one.
  if (!config->is_object()) *config = base::Json::object();
  (*config)["_cfg_prefer"] = tag != nullptr ? *tag : base::Json(nullptr);
  (*config)["_cfg_avoid"] = base::Json::array();
  (*config)["_cfg_strict"] = true;
  (*config)["_cfg_game_name"] = name != nullptr ? *name : base::Json(nullptr);
  return choice;
}

base::Json api_cfg_game(common::Backend& backend, const ConfigFileSources& sources, const base::Json& body) {
  const std::optional<std::string_view> game = base::json_text(base::json_member(body, "game"));
  const bool known =
      game && (*game == "bf6" || std::any_of(kVersions.begin(), kVersions.end(),
                                             [&](const GameVersion& v) { return v.id == *game; }));
  if (!known) return base::Json{{"ok", false}, {"msg", "Juego no válido."}};
  *backend.cfg_game_choice.lock() = std::string(*game);
  // Has to follow the storing of the pick, because list_game_config_files reads it back through a
  // snapshot. The lock above is already released by then, as it lived only for that statement.
  base::Json choice = game_config_choice(backend, sources);
  const base::Json* chosen = option_with_id(choice, *game);
  const std::string name(base::json_text(base::json_member(chosen, "name")).value_or(""));
  base::Json reply = base::Json::object();
  reply["ok"] = true;
  reply["cfg_game"] = std::move(choice);
  reply["msg"] = fmt::format("Revisando el archivo de {}…", name);
  return reply;
}

base::Json game_config_context(common::Backend& backend) {
  const base::Json info = common::cached_info(backend);
  const base::Json* context = base::json_member(info, "gc_ctx");
  if (context == nullptr || !base::json_truthy(*context)) return nullptr;
  return gamesettings::analyze_game_config(backend.config.snapshot(), *context,
                                           gamesettings::dlss_advised_mode());
}

}  // namespace vq::analysis
