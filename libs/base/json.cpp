// Stand-in reader and writers over nlohmann's own, until the `json` branch lands its implementation
// (which replaces this file whole).
#include "base/json.h"

#include <cmath>

namespace vq::base {
namespace {

// Counts brackets without matching them up, and leaves out those inside strings: `[{"a":"[["}]`
// gives 2.
int nesting_depth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // An escaped character is stepped over whole, so `\"` does not end the string.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

bool read_json(std::string_view text, Json& out, JsonParseError* error, const JsonReadOptions& options) {
  // Runs before the parse, so text nested too deeply is turned away before a value is built for
  // it.
  if (nesting_depth(text) > options.max_depth) {
    if (error) *error = {"too deep", 1, 1};
    return false;
  }
  try {
    // `out` is assigned only once the whole text has parsed; a throw leaves it as it was.
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::exception& failure) {
    if (error) *error = {failure.what(), 1, 1};
    return false;
  }
}

std::optional<Json> parse_json(std::string_view text, const JsonReadOptions& options) {
  Json value;
  if (!read_json(text, value, nullptr, options)) return std::nullopt;
  return value;
}

void write_json_compact(const Json& value, std::string& out) {
  // -1 puts everything on one line; `replace` writes U+FFFD for a byte that is not UTF-8, where
  // the default handler would throw.
  out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string json_compact(const Json& value) {
  std::string out;
  write_json_compact(value, out);
  return out;
}

void write_json_indented(const Json& value, std::string& out, int indent) {
  out += value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string json_indented(const Json& value, int indent) {
  std::string out;
  write_json_indented(value, out, indent);
  return out;
}

}  // namespace vq::base
