/*
 * Builds Python-style texts from JSON values by appending to one output string. Scalars go through
 * append_scalar_str, whose flag chooses between the display form of a double and its repr form. It
 * returns false for arrays and objects, and the caller then decides how to write them: py_str as
 * compact JSON, py_str_exact through the recursive append_repr. The dumps, escape and parse
 * functions set options and leave the work to the JSON module.
 */
#include "base/py_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/float_text.h"

namespace vq::base {
namespace {

// Doubles of this magnitude or more are never written with ".0" by the str() family.
constexpr double kWholeWithPointLimit = 1e16;

template <class Integer>
void append_integer(Integer n, std::string& out) {
  // The longest 64-bit integer takes 20 characters, sign included, so to_chars cannot run out of
  // room and its error code needs no check.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
  out.append(buffer, end);
}

void append_display_double(double x, std::string& out) {
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  // Below 1e16 a whole double also fits in int64_t, so the cast further down is exact.
  if (x == std::trunc(x) && std::fabs(x) < kWholeWithPointLimit) {
    // The sign is written apart from the digits because an integer has no negative zero: -0.0
    // gives "-0.0", and -3.0 gives "-3.0".
    if (std::signbit(x)) out += '-';
    append_integer(static_cast<std::int64_t>(std::fabs(x)), out);
    out += ".0";
    return;
  }
  append_float_positional(x, out);
}

// The scalar part of the str() family; false for arrays and objects.
bool append_scalar_str(const Json& value, bool exact_double, std::string& out) {
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary:
      out += "None";
      return true;
    case Json::value_t::boolean:
      out += *value.get_ptr<const Json::boolean_t*>() ? "True" : "False";
      return true;
    case Json::value_t::number_unsigned:
      append_integer(*value.get_ptr<const Json::number_unsigned_t*>(), out);
      return true;
    case Json::value_t::number_integer:
      append_integer(*value.get_ptr<const Json::number_integer_t*>(), out);
      return true;
    case Json::value_t::number_float: {
      const double x = *value.get_ptr<const Json::number_float_t*>();
      // The two forms also differ for NaN and the infinities: the display form writes "null", the
      // exact one "None".
      if (!exact_double) {
        append_display_double(x, out);
      } else if (std::isfinite(x)) {
        append_float_repr(x, out);
      } else {
        out += "None";
      }
      return true;
    }
    case Json::value_t::string:
      out += *value.get_ptr<const Json::string_t*>();
      return true;
    case Json::value_t::array:
    case Json::value_t::object:
      return false;
  }
  return false;
}

void append_repr_string(std::string_view text, std::string& out) {
  out += '\'';
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\'') {
      out += "\\'";
    } else {
      out += c;
    }
  }
  out += '\'';
}

// Strings are quoted here at every depth, while append_scalar_str writes them bare. So
// py_str_exact gives a for the string "a" but ['a'] for an array holding it.
void append_repr(const Json& value, std::string& out) {
  switch (value.type()) {
    case Json::value_t::string:
      append_repr_string(*value.get_ptr<const Json::string_t*>(), out);
      return;
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const Json& item : *value.get_ptr<const Json::array_t*>()) {
        if (!first) out += ", ";
        first = false;
        append_repr(item, out);
      }
      out += ']';
      return;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : *value.get_ptr<const Json::object_t*>()) {
        if (!first) out += ", ";
        first = false;
        out += '\'';
        out += key;
        out += "': ";
        append_repr(item, out);
      }
      out += '}';
      return;
    }
    // Strings, arrays and objects are handled above, so the scalar writer always succeeds here and
    // its result can be ignored.
    default:
      append_scalar_str(value, true, out);
  }
}

}  // namespace

void py_json_dumps(const Json& value, std::string_view item_separator, std::string_view key_separator,
                   std::string& out) {
  JsonWriteStyle style;
  style.item_separator = item_separator;
  style.key_separator = key_separator;
  write_json(value, out, style);
}

void py_json_escape(std::string_view text, std::string& out) { write_json_string(text, out); }

std::string py_float_text(double x) {
  std::string out;
  append_float_repr(x, out);
  return out;
}

std::optional<Json> parse_py_json(std::string_view text) {
  JsonReadOptions options;
  options.nan_tokens = true;
  return parse_json(text, options);
}

std::string py_str(const Json& value) {
  std::string out;
  if (!append_scalar_str(value, false, out)) write_json_compact(value, out);
  return out;
}

std::string py_str_plain(const Json& value) { return py_str(value); }

std::string py_str_pad(const Json& value) {
  if (value.is_number_unsigned()) {
    const std::uint64_t n = *value.get_ptr<const Json::number_unsigned_t*>();
    // Values up to 2^63 - 1 keep their exact digits. Above that the conversion to double may
    // round: 18446744073709551615 becomes 2^64 before it is written.
    if (n > static_cast<std::uint64_t>(INT64_MAX)) {
      std::string out;
      append_display_double(static_cast<double>(n), out);
      return out;
    }
  }
  return py_str(value);
}

std::string py_str_exact(const Json& value) {
  std::string out;
  if (!append_scalar_str(value, true, out)) append_repr(value, out);
  return out;
}

std::string py_repr(const Json& value) {
  std::string out;
  append_repr(value, out);
  return out;
}

}  // namespace vq::base
