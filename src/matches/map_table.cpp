/*
 * Answers questions about maps from two views of the same lists: a merged table of both games for
 * looking up a label or size class, and per-game lists for offering choices. The merged table is
 * built on first use and kept, and find_map searches it for both lookups. Entries hold string
 * views, so the texts behind them must outlive the table.
 */
#include "matches/map_table.h"

#include <algorithm>

#include "common/games.h"

namespace vq::matches {
namespace {

std::vector<MapEntry> build_map_table() {
  std::vector<MapEntry> table;
  // A repeated id is overwritten in place: a map in both lists keeps its bo7 position but takes
  // the name and size of mw4, which is added later.
  const auto add = [&table](const MapEntry& entry) {
    auto found =
        std::find_if(table.begin(), table.end(), [&](const MapEntry& e) { return e.id == entry.id; });
    if (found == table.end()) {
      table.push_back(entry);
    } else {
      *found = entry;
    }
  };
  for (const std::string_view tag : {"bo7", "mw4"}) {
    for (const common::CodMap& map : common::cod_maps(tag)) add(MapEntry{map.id, map.name, map.size});
  }
  add(kOtherLargeMap);
  add(kOtherSmallMap);
  return table;
}

// The result points into the static table and stays valid. A value that is not a string leaves
// before get_ref, which requires one.
const MapEntry* find_map(const base::Json& map) {
  if (!map.is_string()) return nullptr;
  const std::string& id = map.get_ref<const std::string&>();
  for (const MapEntry& entry : map_table()) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

}  // namespace

std::span<const MapEntry> map_table() {
  static const std::vector<MapEntry> table = build_map_table();
  return table;
}

std::vector<MapEntry> game_map_list(std::string_view gid) {
  std::vector<MapEntry> list;
  for (const common::CodMap& map : common::cod_maps(gid == "mw4" ? "mw4" : "bo7"))
    list.push_back(MapEntry{map.id, map.name, map.size});
  list.push_back(kOtherLargeMap);
  list.push_back(kOtherSmallMap);
  return list;
}

base::Json game_map_rows(std::string_view gid) {
  base::Json rows = base::Json::array();
  for (const MapEntry& entry : game_map_list(gid))
    rows.push_back(base::Json{{"id", entry.id}, {"name", entry.label}, {"size", entry.size}});
  return rows;
}

// Ids are tried before the two size words; null or an unknown text matches neither and gives
// nothing.
std::optional<std::string> map_label(const base::Json& map) {
  if (const MapEntry* entry = find_map(map)) return std::string(entry->label);
  if (map == "chico") return "Mapa chico";
  if (map == "grande") return "Mapa grande";
  return std::nullopt;
}

// A size word is its own class, so a match marked only "chico" is classed like one marked
// "otro_chico".
std::optional<std::string> map_size_class(const base::Json& map) {
  if (map == "chico" || map == "grande") return map.get<std::string>();
  if (const MapEntry* entry = find_map(map)) return std::string(entry->size);
  return std::nullopt;
}

void push_line(base::Json& lines, std::string_view level, std::string text) {
  lines.push_back(base::Json{{"lvl", level}, {"text", std::move(text)}});
}

}  // namespace vq::matches
