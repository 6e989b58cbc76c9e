// Registry values as the checks count them: a number only when it is a DWORD or QWORD, a text only
// when it is a REG_SZ or REG_EXPAND_SZ; every other type counts as missing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/registry_value.h"

namespace vq::checks {

using RegRead = std::optional<core::RegValue>;

inline std::optional<std::uint64_t> reg_number(const RegRead& value) {
  if (!value) return std::nullopt;
  if (const auto* dword = std::get_if<core::RegDword>(&*value)) return dword->value;
  if (const auto* qword = std::get_if<core::RegQword>(&*value)) return qword->value;
  return std::nullopt;
}

inline std::optional<std::string> reg_text(const RegRead& value) {
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<core::RegSz>(&*value)) return text->text;
  if (const auto* text = std::get_if<core::RegExpandSz>(&*value)) return text->text;
  return std::nullopt;
}

}  // namespace vq::checks
