/*
 * Writes a JSON value as the exact bytes of a signed manifest, and gives Python-style texts and
 * type names for messages. canonical_json walks the value recursively and appends to one string,
 * which it never clears, so the caller must pass it empty to get the value alone. Changing a
 * single byte of that form, such as a blank, the key order or the look of a number, makes
 * signatures over the earlier form fail.
 */
#include "update/canonical_json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/py_json.h"

namespace vq::update {

void json_escape_update(std::string_view text, std::string& out) {
  out.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

std::string py_float_repr(double x) {
  // These are the spellings of Python's json module; repr() itself would give nan and inf.
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
  return base::py_float_text(x);
}

// The object {"b": [1, true], "a": null} becomes {"a":null,"b":[1,true]}.
void canonical_json(const base::Json& value, std::string& out) {
  switch (value.type()) {
    case base::Json::value_t::null:
      out += "null";
      break;
    case base::Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      break;
    case base::Json::value_t::number_integer:
      out += std::to_string(value.get<std::int64_t>());
      break;
    case base::Json::value_t::number_unsigned:
      // Kept apart from the signed case, because a number above INT64_MAX would turn negative
      // there.
      out += std::to_string(value.get<std::uint64_t>());
      break;
    case base::Json::value_t::number_float:
      out += py_float_repr(value.get<double>());
      break;
    case base::Json::value_t::string:
      json_escape_update(value.get_ref<const std::string&>(), out);
      break;
    case base::Json::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const base::Json& element : value) {
        if (!first) out.push_back(',');
        first = false;
        canonical_json(element, out);
      }
      out.push_back(']');
      break;
    }
    case base::Json::value_t::object: {
      // Pointers to the value's own keys are sorted, so no key is copied and the stored order is
      // untouched. They stay valid because the value is not changed meanwhile.
      std::vector<const std::string*> keys;
      keys.reserve(value.size());
      for (const auto& [key, member] : value.items()) keys.push_back(&key);
      // std::string compares as unsigned bytes: the order of UTF-8 bytes, which is code point order.
      std::sort(keys.begin(), keys.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
      out.push_back('{');
      bool first = true;
      for (const std::string* key : keys) {
        if (!first) out.push_back(',');
        first = false;
        json_escape_update(*key, out);
        out.push_back(':');
        canonical_json(value.at(*key), out);
      }
      out.push_back('}');
      break;
    }
    default:
      // Binary and discarded values have no JSON text and are written as null.
      out += "null";
  }
}

std::string py_str_update(const base::Json& value) {
  switch (value.type()) {
    case base::Json::value_t::null:
      return "None";
    case base::Json::value_t::boolean:
      return value.get<bool>() ? "True" : "False";
    case base::Json::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case base::Json::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case base::Json::value_t::number_float:
      return py_float_repr(value.get<double>());
    case base::Json::value_t::string:
      return value.get<std::string>();
    default:
      // Python spellings stop at the top level: true alone gives True, but inside an array it
      // keeps its JSON form.
      return base::json_compact(value);
  }
}

// Signed and unsigned integers share one name, as Python has a single int. The views point to
// literals and so outlive the value.
std::string_view json_type_name(const base::Json& value) {
  switch (value.type()) {
    case base::Json::value_t::boolean:
      return "bool";
    case base::Json::value_t::number_integer:
    case base::Json::value_t::number_unsigned:
      return "int";
    case base::Json::value_t::number_float:
      return "float";
    case base::Json::value_t::string:
      return "str";
    case base::Json::value_t::array:
      return "list";
    case base::Json::value_t::object:
      return "dict";
    default:
      return "NoneType";
  }
}

}  // namespace vq::update
