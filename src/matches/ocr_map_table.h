// The map names the screen reader knows, and the slot where it leaves the last map it confirmed.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vq::matches {

struct OcrMapEntry {
  std::string_view key;     // the name in capital letters and digits only
  std::string_view label;   // the name shown and stored
  std::string_view map_id;  // empty for maps without an id of their own
  std::string_view size;
};

std::span<const OcrMapEntry> ocr_map_table();

// The match's `map` value for a recognised label: the row's id, else "otro_chico" or "otro_grande"
// by its size; a label in no row gives "otro_grande".
std::string map_id_for_label(std::string_view label);

// The last confirmed map, when it was confirmed at or after `since` (Unix seconds).
std::optional<std::string> recognised_map(double since);

// Stores a confirmed map with the time it was confirmed.
void store_recognised_map(std::string label, double when);

}  // namespace vq::matches
