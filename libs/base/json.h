// The one JSON value of the program, with its one reader and its writers. Objects keep the order
// their keys were written in; numbers keep their kind (unsigned, negative integer, double) through
// reading and writing, so 60 stays 60 and 60.0 stays 60.0.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vq::base {

using Json = nlohmann::ordered_json;

// Outside JSON of unknown shape is held in the same value type.
using JsonTree = Json;

struct JsonReadOptions {
  bool nan_tokens = false;  // also read NaN, Infinity and -Infinity, as null
  int max_depth = 127;      // deeper nesting is refused
};

struct JsonParseError {
  std::string kind;  // what is wrong, in English, as a reader reports it
  std::size_t line = 1;
  std::size_t column = 1;
};

// Reads exactly one JSON value of strict UTF-8 text with only blanks, tabs, CR and LF around it.
// On failure `out` is left unspecified and `error`, when given, says why and where.
bool read_json(std::string_view text, Json& out, JsonParseError* error = nullptr,
               const JsonReadOptions& options = {});

// The same, for callers that only need the value.
std::optional<Json> parse_json(std::string_view text, const JsonReadOptions& options = {});

// Compact form of state files: no blank or line break, keys in stored order, non-ASCII as UTF-8,
// doubles in the shortest text that reads back (2.0 keeps its ".0"), non-finite numbers as null.
void write_json_compact(const Json& value, std::string& out);
std::string json_compact(const Json& value);

// Indented form: one member or element per line, `indent` blanks per level.
void write_json_indented(const Json& value, std::string& out, int indent = 2);
std::string json_indented(const Json& value, int indent = 2);

}  // namespace vq::base
