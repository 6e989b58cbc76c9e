// The overlay's item catalogue and the rows it makes of a live snapshot: each item has a label, a
// value text, a unit and a level word; an item without data shows "—".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::overlay {

// How a reading becomes a level: lower or higher is better, with the green and yellow limits.
enum class LevelRule { none, lower_better, higher_better, from_snapshot };

// Where an item's value sits in the live snapshot: its keys from the top; empty steps end it.
using ItemPath = std::array<std::string_view, 4>;

struct OverlayItem {
  std::string_view id;
  std::string_view label;  // Spanish
  std::string_view unit;
  ItemPath path;
  int decimals = 0;  // -1: the value is a text
  LevelRule rule = LevelRule::none;
  double green = 0;
  double yellow = 0;
};

inline constexpr std::string_view kNoData = "—";

const std::vector<OverlayItem>& item_catalogue();
const OverlayItem* find_item(std::string_view id);

struct OverlayRow {
  std::string id;
  std::string label;
  std::string value;
  std::string unit;
  std::string level;
  friend bool operator==(const OverlayRow&, const OverlayRow&) = default;
};

// The rows of the configured items, in their order. `max_hz` is the refresh rate of the game's
// monitor: frame rates at its cap count as green. The diagnosis's line is followed by a line for each
// thing it found in the way, with the same id and no label.
std::vector<OverlayRow> overlay_model(const base::Json& snapshot, const base::Json& items,
                                      std::optional<double> max_hz);

base::Json rows_json(const std::vector<OverlayRow>& rows);

// The rows of a snapshot's `ov` whose ids are in the comma-separated list; all of them when it is empty.
base::Json select_rows(const base::Json& ov, std::string_view ids);

}  // namespace vq::overlay
