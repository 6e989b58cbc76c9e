#include "core/registry_value.h"

#include <cstring>
#include <limits>

#include "core/wide.h"

namespace vq::core {
namespace {

template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};

// UTF-16LE bytes as units; a final odd byte is dropped.
std::wstring utf16_units(std::string_view bytes) {
  std::wstring units(bytes.size() / 2, L'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  return units;
}

void append_utf16le(std::string& out, std::string_view text) {
  for (const wchar_t unit : to_wide(text)) {
    out += static_cast<char>(static_cast<std::uint16_t>(unit) & 0xFF);
    out += static_cast<char>(static_cast<std::uint16_t>(unit) >> 8);
  }
  out.append(2, '\0');
}

template <class Int>
Int little_endian(std::string_view bytes) {
  Int value = 0;
  for (std::size_t i = 0; i < sizeof(Int); ++i)
    value |= static_cast<Int>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return value;
}

template <class Int>
void append_little_endian(std::string& out, Int value) {
  for (std::size_t i = 0; i < sizeof(Int); ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A JSON number written without a fraction or exponent (60, not 60.0) in the signed or unsigned range.
bool is_whole(const base::Json& value) { return value.is_number_integer(); }

}  // namespace

std::uint32_t reg_type_of(const RegValue& value) {
  return std::visit(Overloaded{
                        [](const RegDword&) { return std::uint32_t{kRegDword}; },
                        [](const RegQword&) { return std::uint32_t{kRegQword}; },
                        [](const RegSz&) { return std::uint32_t{kRegSz}; },
                        [](const RegExpandSz&) { return std::uint32_t{kRegExpandSz}; },
                        [](const RegMultiSz&) { return std::uint32_t{kRegMultiSz}; },
                        [](const RegBinary&) { return std::uint32_t{kRegBinary}; },
                    },
                    value);
}

std::optional<RegValue> decode_reg_data(std::uint32_t type, std::string_view bytes) {
  switch (type) {
    case kRegSz:
    case kRegExpandSz: {
      std::wstring units = utf16_units(bytes);
      if (const std::size_t nul = units.find(L'\0'); nul != std::wstring::npos) units.resize(nul);
      std::string text = from_wide(units);
      if (type == kRegSz) return RegSz{std::move(text)};
      return RegExpandSz{std::move(text)};
    }
    case kRegDword:
      if (bytes.size() < 4) return std::nullopt;
      return RegDword{little_endian<std::uint32_t>(bytes)};
    case kRegQword:
      if (bytes.size() < 8) return std::nullopt;
      return RegQword{little_endian<std::uint64_t>(bytes)};
    case kRegMultiSz: {
      // Converted whole, then split: empty strings inside the list are lost.
      const std::string text = from_wide(utf16_units(bytes));
      RegMultiSz list;
      std::size_t start = 0;
      for (;;) {
        const std::size_t nul = text.find('\0', start);
        const std::string piece =
            text.substr(start, nul == std::string::npos ? std::string::npos : nul - start);
        if (!piece.empty()) list.texts.push_back(piece);
        if (nul == std::string::npos) break;
        start = nul + 1;
      }
      return list;
    }
    default:
      return RegBinary{std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
  }
}

std::string encode_reg_data(const RegValue& value) {
  std::string out;
  std::visit(Overloaded{
                 [&](const RegDword& v) { append_little_endian(out, v.value); },
                 [&](const RegQword& v) { append_little_endian(out, v.value); },
                 [&](const RegSz& v) { append_utf16le(out, v.text); },
                 [&](const RegExpandSz& v) { append_utf16le(out, v.text); },
                 [&](const RegMultiSz& v) {
                   for (const std::string& text : v.texts) append_utf16le(out, text);
                   out.append(2, '\0');
                   if (v.texts.empty()) out.resize(2);
                 },
                 [&](const RegBinary& v) { out.assign(v.bytes.begin(), v.bytes.end()); },
             },
             value);
  return out;
}

base::Json reg_value_to_json(const RegValue& value) {
  return std::visit(Overloaded{
                        [](const RegDword& v) { return base::Json(v.value); },
                        [](const RegQword& v) { return base::Json(v.value); },
                        [](const RegSz& v) { return base::Json(v.text); },
                        [](const RegExpandSz& v) { return base::Json(v.text); },
                        [](const RegMultiSz& v) {
                          base::Json list = base::Json::array();
                          for (const std::string& text : v.texts) list.push_back(text);
                          return list;
                        },
                        [](const RegBinary& v) {
                          base::Json list = base::Json::array();
                          for (const std::uint8_t byte : v.bytes) list.push_back(byte);
                          return list;
                        },
                    },
                    value);
}

std::optional<RegValue> json_to_reg_value(const base::Json& data, std::uint32_t type) {
  switch (type) {
    case kRegSz:
      if (!data.is_string()) return std::nullopt;
      return RegSz{data.get<std::string>()};
    case kRegExpandSz:
      if (!data.is_string()) return std::nullopt;
      return RegExpandSz{data.get<std::string>()};
    case kRegBinary: {
      RegBinary binary;
      if (data.is_string()) {
        const auto& text = data.get_ref<const std::string&>();
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
          const int high = hex_digit(text[i]);
          const int low = hex_digit(text[i + 1]);
          if (high >= 0 && low >= 0) binary.bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
        }
        return binary;
      }
      if (!data.is_array()) return std::nullopt;
      for (const base::Json& element : data) {
        if (element.is_number_unsigned()) {
          binary.bytes.push_back(static_cast<std::uint8_t>(element.get<std::uint64_t>() & 0xFF));
        } else if (element.is_number_integer() && element.get<std::int64_t>() >= 0) {
          binary.bytes.push_back(static_cast<std::uint8_t>(element.get<std::int64_t>() & 0xFF));
        }
      }
      return binary;
    }
    case kRegDword:
      if (!is_whole(data)) return std::nullopt;
      if (data.is_number_unsigned()) {
        if (data.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          return std::nullopt;
        }
        return RegDword{static_cast<std::uint32_t>(data.get<std::uint64_t>())};
      }
      return RegDword{static_cast<std::uint32_t>(static_cast<std::uint64_t>(data.get<std::int64_t>()))};
    case kRegMultiSz: {
      if (!data.is_array()) return std::nullopt;
      RegMultiSz list;
      for (const base::Json& element : data) {
        if (element.is_string()) list.texts.push_back(element.get<std::string>());
      }
      return list;
    }
    case kRegQword:
      if (!is_whole(data)) return std::nullopt;
      if (data.is_number_unsigned()) return RegQword{data.get<std::uint64_t>()};
      return RegQword{static_cast<std::uint64_t>(data.get<std::int64_t>())};
    default:
      return std::nullopt;
  }
}

std::optional<RegValue> reg_value_from_json(const base::Json& pair) {
  if (!pair.is_array() || pair.empty()) return std::nullopt;
  if (pair.size() == 1) return json_to_reg_value(pair[0], kRegDword);
  const base::Json& type = pair[1];
  std::uint32_t number = kRegDword;
  if (type.is_number_unsigned()) {
    const auto wide = type.get<std::uint64_t>();
    // A type number that no 32-bit type can be converts to nothing below.
    number = wide > std::numeric_limits<std::uint32_t>::max() ? 0 : static_cast<std::uint32_t>(wide);
  } else if (type.is_number_integer() && type.get<std::int64_t>() >= 0) {
    number = static_cast<std::uint32_t>(type.get<std::int64_t>());
  }
  return json_to_reg_value(pair[0], number);
}

std::string reg_error_text(const RegWriteError& error) {
  if (error.kind == RegWriteError::Kind::access_denied) return "acceso denegado";
  return "error " + std::to_string(error.code);
}

RegWriteError reg_write_error(std::uint32_t code) {
  constexpr std::uint32_t kAccessDenied = 5;
  if (code == kAccessDenied) return {RegWriteError::Kind::access_denied, code};
  return {RegWriteError::Kind::other, code};
}

}  // namespace vq::core
