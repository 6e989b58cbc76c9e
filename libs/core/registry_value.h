// The one typed registry value, its raw Windows form, and the JSON forms kept in state files: the data
// alone, or the pair [data, type] with the Windows type number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json.h"

namespace vq::core {

struct RegDword {
  std::uint32_t value = 0;
  bool operator==(const RegDword&) const = default;
};
struct RegQword {
  std::uint64_t value = 0;
  bool operator==(const RegQword&) const = default;
};
struct RegSz {
  std::string text;
  bool operator==(const RegSz&) const = default;
};
struct RegExpandSz {
  std::string text;
  bool operator==(const RegExpandSz&) const = default;
};
struct RegMultiSz {
  std::vector<std::string> texts;
  bool operator==(const RegMultiSz&) const = default;
};
// Every type number but the five above reads as raw bytes and is written back as REG_BINARY.
struct RegBinary {
  std::vector<std::uint8_t> bytes;
  bool operator==(const RegBinary&) const = default;
};

using RegValue = std::variant<RegDword, RegQword, RegSz, RegExpandSz, RegMultiSz, RegBinary>;

// Windows type numbers.
enum RegType : std::uint32_t {
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
  kRegMultiSz = 7,
  kRegQword = 11,
};

// The type number a value is written with.
std::uint32_t reg_type_of(const RegValue& value);

// Raw data as Windows returns it; nothing when a DWORD or QWORD has too few bytes.
std::optional<RegValue> decode_reg_data(std::uint32_t type, std::string_view bytes);

// The bytes handed to RegSetValueExW (strings NUL-terminated, an empty list as one NUL unit).
std::string encode_reg_data(const RegValue& value);

// The data alone: numbers, a string, an array of strings, or an array of bytes.
base::Json reg_value_to_json(const RegValue& value);

// The data in one of the JSON forms above, read as the given type; nothing when it does not convert.
std::optional<RegValue> json_to_reg_value(const base::Json& data, std::uint32_t type);

// The pair [data, type] (type 4 when missing or not a whole non-negative number).
std::optional<RegValue> reg_value_from_json(const base::Json& pair);

// Why a write was refused.
struct RegWriteError {
  enum class Kind { access_denied, other };
  Kind kind = Kind::other;
  std::uint32_t code = 0;  // the Windows code of `other`
};

// "acceso denegado", or "error " and the code.
std::string reg_error_text(const RegWriteError& error);

// The refusal of a Windows error code: 5 is access_denied.
RegWriteError reg_write_error(std::uint32_t code);

}  // namespace vq::core
