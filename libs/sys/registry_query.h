// Typed reads of one value of an already open registry key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/unique_handle.h"

namespace vq::sys {

struct RawRegValue {
  std::uint32_t type = 0;  // the Windows value type
  std::string bytes;       // as returned
};

std::optional<RawRegValue> reg_query_raw(const core::UniqueRegKey& key, std::string_view name);

// A REG_SZ or REG_EXPAND_SZ value (references left unexpanded), cut at its first NUL and trimmed.
std::optional<std::string> reg_query_string(const core::UniqueRegKey& key, std::string_view name);

// The text of string-typed raw data; nothing for any other type.
std::optional<std::string> reg_string_of(const RawRegValue& value);

}  // namespace vq::sys
