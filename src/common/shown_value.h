// A value put into a sentence the player reads. The stored files, the digests and the peers keep
// their own writing (`py_str`); a player never reads "None", "True" or "False".
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::common {

// Written where a value was not known.
inline constexpr std::string_view kUnknownValue = "desconocido";

// Null (or no value) gives `missing`, a boolean "Sí" or "No", anything else its usual text.
std::string shown_value(const base::Json* value, std::string_view missing = kUnknownValue);
std::string shown_value(const base::Json& value, std::string_view missing = kUnknownValue);

}  // namespace vq::common
