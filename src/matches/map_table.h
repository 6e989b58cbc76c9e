// The maps a match can be marked with: the per-game lists, the merged table with the size classes
// "chico" and "grande", and the advice line the comparisons write.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::matches {

struct MapEntry {
  std::string_view id;
  std::string_view label;
  std::string_view size;  // "chico" or "grande"
};

// The two rows every game list ends with.
inline constexpr MapEntry kOtherLargeMap{"otro_grande", "Otro mapa grande", "grande"};
inline constexpr MapEntry kOtherSmallMap{"otro_chico", "Otro mapa chico (Resurgence)", "chico"};

// The bo7 list, then the mw4 list, then the two generic rows; a repeated id keeps its first place.
std::span<const MapEntry> map_table();

// A game's maps followed by the two generic rows: "mw4" gives that game's list, any other id bo7's.
std::vector<MapEntry> game_map_list(std::string_view gid);
// The same as {id, name, size} objects.
base::Json game_map_rows(std::string_view gid);

// The label of a map id ("chico" and "grande" give "Mapa chico" and "Mapa grande"); else nothing.
std::optional<std::string> map_label(const base::Json& map);
// "chico" or "grande" for those words and for map ids; else nothing.
std::optional<std::string> map_size_class(const base::Json& map);

// Appends {lvl, text} to a list of advice lines (a JSON array).
void push_line(base::Json& lines, std::string_view level, std::string text);

}  // namespace vq::matches
