// Tolerant reads of the plan's JSON records, shared by the plan and its game-settings changes.
#pragma once

#include <string_view>

#include "base/json.h"
#include "base/json_lookup.h"

namespace vq::home {

using base::member_or_null;

// Whether the member is the text `wanted`.
inline bool has_text(const base::Json& object, const char* key, std::string_view wanted) {
  const auto text = base::json_text(base::json_member(object, key));
  return text && *text == wanted;
}

}  // namespace vq::home
