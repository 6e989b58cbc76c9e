/*
 * Puts the judgement stored in `orig` back into the rows that depend on the profile, then checks
 * the requested name against the known ones. The rows are restored whatever the name is, so a new
 * judgement starts from the stored values and not from those of an earlier profile.
 */
#include "checks/check_profile.h"

#include <array>

#include "base/json_lookup.h"

namespace vq::checks {
namespace {

using base::Json;

constexpr std::array<std::string_view, 3> kProfiles{"streaming", "competitivo", "equilibrado"};
constexpr std::string_view kDefaultProfile = "competitivo";
constexpr std::array<std::string_view, 4> kRestoredKeys{"status", "rec", "detail", "action"};

bool judged_by_profile(const Json& row) {
  return base::json_text(base::json_member(row, "id")) == "nv_frl" ||
         base::json_text(base::json_member(row, "rule")) == "fps";
}

void restore_original(Json& row) {
  // A copy, so that writing to the row's own members cannot disturb what is still being read.
  const Json original = row["orig"];
  for (const std::string_view key : kRestoredKeys) {
    const Json* kept = base::json_member(original, key);
    row[std::string(key)] = kept != nullptr ? *kept : Json(nullptr);
  }
}

}  // namespace

std::string resolve_profile(Json& rows, std::string_view requested) {
  if (rows.is_array()) {
    for (Json& row : rows) {
      if (row.is_object() && row.contains("orig") && judged_by_profile(row)) restore_original(row);
    }
  }
  for (const std::string_view profile : kProfiles) {
    if (requested == profile) return std::string(profile);
  }
  return std::string(kDefaultProfile);
}

}  // namespace vq::checks
