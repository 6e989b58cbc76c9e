// Tolerant reads of the plan's JSON records, shared by the plan and its game-settings changes.
#pragma once

#include <string_view>

#include "base/json.h"
#include "base/json_lookup.h"

namespace vq::home {

// A copy of the member, or null when the object lacks it.
inline base::Json member_or_null(const base::Json& object, const char* key) {
  const base::Json* value = base::json_member(object, key);
  return value ? *value : base::Json();
}

// Whether the member is the text `wanted`.
inline bool has_text(const base::Json& object, const char* key, std::string_view wanted) {
  const auto text = base::json_text(base::json_member(object, key));
  return text && *text == wanted;
}

}  // namespace vq::home
