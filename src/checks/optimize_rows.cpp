/*
 * Filters, orders and trims check rows held as JSON, without changing the rows it is given.
 * Failing means yellow or red throughout, and each result is a fresh copy holding a fixed set of
 * members. Input of the wrong shape yields an empty result rather than an error, so callers can
 * pass stored state as it is.
 */
#include "checks/optimize_rows.h"

#include <algorithm>
#include <array>

#include "base/json_lookup.h"
#include "checks/check_ranking.h"

namespace vq::checks {
namespace {

using base::Json;

constexpr std::array<std::string_view, 3> kReversionKeys{"id", "name", "value"};
constexpr std::array<std::string_view, 8> kOptimizeRowKeys{"id",  "cat",    "name",   "value",
                                                           "rec", "detail", "status", "action"};

// A row with no status, or one that is not text, does not count as failing; neither does a gray
// one.
bool is_failing(const Json& row) {
  const auto status = base::json_text(base::json_member(row, "status"));
  return status == "yellow" || status == "red";
}

// Each key is present in the result, with null where the row lacks it, so a reader need not test
// for absence.
template <std::size_t N>
Json copy_members(const Json& row, const std::array<std::string_view, N>& keys) {
  Json out = Json::object();
  for (const std::string_view key : keys) {
    const Json* member = base::json_member(row, key);
    out[std::string(key)] = member != nullptr ? *member : Json(nullptr);
  }
  return out;
}

}  // namespace

std::vector<std::string> ignored_ids_of(const Json& ignored) {
  std::vector<std::string> ids;
  if (!ignored.is_array()) return ids;
  for (const Json& id : ignored) {
    if (id.is_string()) ids.push_back(id.get<std::string>());
  }
  return ids;
}

Json reverted_checks_of(const Json& green_ids, const Json& rows) {
  Json out = Json::array();
  if (!green_ids.is_array() || green_ids.empty() || !rows.is_array()) return out;
  for (const Json& row : rows) {
    const Json* member = base::json_member(row, "id");
    // A row without an id is looked up as null and so matches only a null in the list.
    const Json id = member != nullptr ? *member : Json(nullptr);
    // JSON equality: a number never equals a text.
    const bool was_green = std::find(green_ids.begin(), green_ids.end(), id) != green_ids.end();
    if (was_green && is_failing(row)) out.push_back(copy_members(row, kReversionKeys));
  }
  return out;
}

// Class outranks colour: a yellow row of class 3 precedes a red one of class 2. Equal rows give
// false both ways, as a sort's comparison must.
bool optimize_row_order(const Json& a, const Json& b) {
  const std::uint32_t class_a = check_priority(a);
  const std::uint32_t class_b = check_priority(b);
  if (class_a != class_b) return class_a > class_b;
  const bool red_a = base::json_text(base::json_member(a, "status")) == "red";
  const bool red_b = base::json_text(base::json_member(b, "status")) == "red";
  return red_a && !red_b;
}

std::vector<Json> optimize_rows(const Json& rows) {
  // Pointers into `rows`, which stays unchanged during the call, so sorting moves no JSON. Members
  // are trimmed only afterwards, which lets the ordering see the full rows.
  std::vector<const Json*> kept;
  if (rows.is_array()) {
    for (const Json& row : rows) {
      if (!is_manual_check(row) || !is_failing(row)) continue;
      if (base::json_text(base::json_member(row, "cat")) == kCatBf6File) continue;
      kept.push_back(&row);
    }
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Json* a, const Json* b) { return optimize_row_order(*a, *b); });
  std::vector<Json> out;
  out.reserve(kept.size());
  for (const Json* row : kept) out.push_back(copy_members(*row, kOptimizeRowKeys));
  return out;
}

}  // namespace vq::checks
