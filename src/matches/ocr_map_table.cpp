/*
 * Holds the fixed table of map names for the screen reader and a single process-wide slot for the
 * last map it confirmed. A confirmed label is stored with its time, read back by callers that give
 * the earliest time they accept, and turned into a match's map id through the table.
 */
#include "matches/ocr_map_table.h"

#include <array>
#include <mutex>

#include "base/guarded.h"

namespace vq::matches {
namespace {

// Two keys may lead to one label, as with REBIRTHISLAND and ISLAREBIRTH. map_id_for_label stops at
// the first row with the label, so such rows must agree on id and size.
constexpr std::array kOcrMaps{
    OcrMapEntry{"VERDANSK", "Verdansk", "verdansk", "grande"},
    OcrMapEntry{"AVALON", "Avalon", "avalon", "grande"},
    OcrMapEntry{"HAJIN", "Hajin", "hajin", "grande"},
    OcrMapEntry{"URZIKSTAN", "Urzikstan", "", "grande"},
    OcrMapEntry{"ALMAZRAH", "Al Mazrah", "", "grande"},
    OcrMapEntry{"HAVENSHOLLOW", "Haven's Hollow", "havens_hollow", "chico"},
    OcrMapEntry{"HAUNTEDHOLLOW", "Haunted Hollow", "", "chico"},
    OcrMapEntry{"REBIRTHISLAND", "Rebirth Island", "rebirth", "chico"},
    OcrMapEntry{"ISLAREBIRTH", "Rebirth Island", "rebirth", "chico"},
    OcrMapEntry{"FORTUNESKEEP", "Fortune's Keep", "fortunes_keep", "chico"},
    OcrMapEntry{"FORTALEZADEFORTUNE", "Fortune's Keep", "fortunes_keep", "chico"},
    OcrMapEntry{"ZODIAC", "Zodiac", "zodiac", "chico"},
    OcrMapEntry{"VONDEL", "Vondel", "vondel", "chico"},
    OcrMapEntry{"AREA99", "Area 99", "", "chico"},
    OcrMapEntry{"ASHIKAISLAND", "Ashika Island", "", "chico"},
    OcrMapEntry{"ISLAASHIKA", "Ashika Island", "", "chico"},
};

struct RecognisedMap {
  std::optional<std::string> label;
  double when = 0;
};

base::Guarded<RecognisedMap>& recognised_slot() {
  static base::Guarded<RecognisedMap> slot;
  return slot;
}

}  // namespace

std::span<const OcrMapEntry> ocr_map_table() { return kOcrMaps; }

std::string map_id_for_label(std::string_view label) {
  for (const OcrMapEntry& entry : kOcrMaps) {
    // The comparison is exact, including case and spaces. "Vondel" gives "vondel", while "Area 99"
    // has no id and is "chico", so it gives "otro_chico".
    if (entry.label != label) continue;
    if (!entry.map_id.empty()) return std::string(entry.map_id);
    return entry.size == "chico" ? "otro_chico" : "otro_grande";
  }
  return "otro_grande";
}

// The slot is never emptied, so `since` is what keeps out a map from an earlier match: one stored
// at 500 is returned for since 500 but not for 501.
std::optional<std::string> recognised_map(double since) {
  const auto slot = recognised_slot().lock();
  if (!slot->label || slot->when < since) return std::nullopt;
  return slot->label;
}

// Both fields change under one lock, so a reader can't pair a new label with an old time.
void store_recognised_map(std::string label, double when) {
  const auto slot = recognised_slot().lock();
  slot->label = std::move(label);
  slot->when = when;
}

}  // namespace vq::matches
