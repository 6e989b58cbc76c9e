// How the home page and the optimisation pages weigh check rows: the priority class of a row, whether
// the program can fix it by itself, the order of the action list, the rows of the action and manual
// lists, and the readiness score with its headline. Every function only reads the rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/json.h"

namespace vq::checks {

// The category of the rows about Battlefield 6's settings file, left out of the score and the lists.
inline constexpr std::string_view kCatBf6File = "Battlefield 6 / REDSEC: archivo de configuración";

// 4 required ("Obligatorio"), 3 high, 2 medium, 1 low; by the row's id and, for game settings, its rule.
std::uint32_t check_priority(const base::Json& row);

// The row needs the player's hands: a hardware or BIOS fact, a manual status, or an action that only
// opens, explains or guides on a row that is no game-settings rule.
bool is_manual_check(const base::Json& row);

// Whether `a` goes before `b` in the home page's action list (used with a stable sort).
bool check_rank_less(const base::Json& a, const base::Json& b);

// Walks rows for the action list: the next row the program can fix that is yellow or red and not of
// Battlefield 6's file, or nothing at the end. `next` is the position to look from and is moved on.
const base::Json* home_action_row(const base::Json& rows, std::size_t& next);

// Walks rows for the manual list, at most six items: {id, name, action, status} of the next row that
// is red or yellow, has no rule and at most a guiding action, and is not core isolation or VBS.
class HomeManualItems {
 public:
  explicit HomeManualItems(const base::Json& rows) : rows_(rows) {}
  std::optional<base::Json> next();

 private:
  static constexpr std::size_t kLimit = 6;
  const base::Json& rows_;
  std::size_t position_ = 0;
  std::size_t given_ = 0;
};

// {score, ready, total, pending, custom, hw_notes, req_missing, label, level}.
base::Json home_score(const base::Json& rows);

}  // namespace vq::checks
