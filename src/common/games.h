// The served games: which executables are games, which Call of Duty title each one
// is, and the game object the monitoring engine publishes. Pure data work on the configuration.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::common {

// The title record of a Call of Duty executable.
struct CodTitle {
  std::string_view tag;    // "bo7" or "mw4"
  std::string_view title;  // "Black Ops 7" or "Modern Warfare 4"
  std::string_view cfg;    // the settings family, "cod25" or "cod26"
};

// One map of a title's map table.
struct CodMap {
  std::string_view id;    // "verdansk"
  std::string_view name;  // "Verdansk"
  std::string_view size;  // "grande" or "chico"
};

// The games table (GameEntry objects {name, exe, cfg, main, cod}): the configured `games` (or the
// built-in three when it is missing, not an array or empty) in their order, then every other
// recognised game that no entry names, with the older names "Vequara" and "VQ" brought up to date.
base::Json games_table(const base::Json& config);

// Whether a process is a served game: named by `game_process_names`, by the games table (ASCII
// case ignored), or shaped like a Call of Duty launcher executable.
bool is_served_game_exe(std::string_view exe, const base::Json& config);

// On a lower-case file name: "cod", ASCII digits (maybe none), optionally "-cod", then ".exe".
bool looks_like_game_exe(std::string_view lower_name);

// On a lower-case file name "cod<digits>-cod.exe": "cod<digits>"; otherwise nothing.
std::optional<std::string> cod_tag_of_exe(std::string_view lower_name);

// The title of cod25-cod.exe (bo7), cod26-cod.exe or cod.exe (mw4); nothing for any other name.
std::optional<CodTitle> cod_title_for_exe(std::string_view exe);

// The map table of a title tag ("bo7" or "mw4"); empty for any other tag.
std::span<const CodMap> cod_maps(std::string_view tag);

// The game object {title, exe, cfg, main, cod} of an executable: from the first table entry with
// that executable, or a Call of Duty object made from the name alone.
base::Json game_info_for_exe(std::string_view exe, const base::Json& config);

}  // namespace vq::common
