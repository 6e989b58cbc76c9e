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
  int max_depth = 127;      // deeper nesting of arrays and objects is refused; 127 at most
};

struct JsonParseError {
  std::string kind;  // what is wrong, in English, as a reader reports it
  std::size_t line = 1;
  std::size_t column = 1;  // in bytes from the start of the line, counting from 1
};

// "<kind> at line <line> column <column>", for logs.
std::string json_error_text(const JsonParseError& error);

// Reads exactly one JSON value of strict UTF-8 text with only blanks, tabs, CR and LF around it.
// Strings take characters both as UTF-8 and as \u escapes; a lone surrogate is refused. A key that
// appears twice in an object keeps the position of its first appearance and the value of its last.
// Integers read as the unsigned kind when not negative, as the signed kind when negative, and as a
// double when they fall outside 64 bits. A number too large for a double is refused; one too small
// reads as zero. On failure `out` is left unspecified and `error`, when given, says why and where.
bool read_json(std::string_view text, Json& out, JsonParseError* error = nullptr,
               const JsonReadOptions& options = {});

// The same, for callers that only need the value.
std::optional<Json> parse_json(std::string_view text, const JsonReadOptions& options = {});

// A JSON number from a double; a non-finite double gives null.
Json json_number(double value);

// How `write_json` lays out its text. Every form writes keys in stored order, integers in plain
// decimal, non-finite doubles (which a Json should not hold) as null, and a string byte that is
// not UTF-8 as U+FFFD.
struct JsonWriteStyle {
  std::string_view item_separator = ",";
  std::string_view key_separator = ":";
  // -1: all on one line. Otherwise each member or element goes on a line of its own after the item
  // separator, `indent` blanks deeper per level, starting at `start_indent` blanks.
  int indent = -1;
  int start_indent = 0;
  // Off: characters below U+0020 are escaped and every other one is written as UTF-8. On: also
  // U+007F and every non-ASCII character become \u escapes (UTF-16 surrogate pairs above U+FFFF).
  bool ascii_only = false;
  // Doubles are written in the shortest text that reads back, always with a point or an exponent
  // (2.0, 0.1), in exponent form below 1e-4 and from 1e16 on. On: the exponent as Python writes it,
  // with its sign and at least two digits (1e+16, 1e-05); off: bare (1e16, 1e-5).
  bool python_exponent = true;
};

void write_json(const Json& value, std::string& out, const JsonWriteStyle& style);

// Appends one string literal, quotes included, as `write_json` writes strings.
void write_json_string(std::string_view text, std::string& out, bool ascii_only = false);

// Compact form of state files: no blank or line break, keys in stored order, non-ASCII as UTF-8,
// doubles as Python's repr() writes them (2.0 keeps its ".0").
void write_json_compact(const Json& value, std::string& out);
std::string json_compact(const Json& value);

// Indented form, as Python's json.dumps writes it with `indent` and ensure_ascii off: one member or
// element per line, `indent` blanks per level, ": " after keys, [] and {} when empty.
void write_json_indented(const Json& value, std::string& out, int indent = 2);
std::string json_indented(const Json& value, int indent = 2);

}  // namespace vq::base
