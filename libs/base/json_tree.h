// Loose JSON rules shared across the program and the ordered JSON tree
// that holds outside JSON of unknown shape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::base {

// Whether a value counts as true: null, false, any zero, "", [] and {} do not.
bool json_truthy(const Json& value);

// Equality where two numbers at the top are compared by value (1 equals 1.0; integers beyond a
// double's precision by their exact value); anything else, nested numbers included, by kind and
// content (so [1] differs from [1.0]), objects by their keys and values whatever their order.
bool json_values_equal(const Json& a, const Json& b);

// The decimal number at the start of a text after any Unicode white space: " 42 x" gives 42, "12.9"
// gives 12, "007" gives 7; "-3", "+3", "x1", "" and a value above the signed 64-bit range give nothing.
std::optional<std::int64_t> parse_digits(std::string_view text);

// A number made whole: integers unchanged, a double rounded to the nearest whole number (halves to
// even) and saturated to the signed 64-bit range (NaN gives 0); anything else gives null.
Json json_to_int(const Json& value);

// Reads a whole JSON text into a tree, by the reader's rules (127 levels at most, a repeated key keeps
// its first position and its last value). Nothing on an error, which `error` then describes.
std::optional<JsonTree> parse_json_tree(std::string_view text, JsonParseError* error = nullptr);

// Sets `key` of an object node: in place when present, else appended. On any other node the value
// is dropped and nothing changes.
void tree_object_insert(JsonTree& node, std::string_view key, JsonTree value);

// Every object node, depth first in document order, each before the objects inside it.
void tree_collect_objects(const JsonTree& node, std::vector<const JsonTree*>& out);
void tree_collect_objects(JsonTree& node, std::vector<JsonTree*>& out);

// A plain JSON value of the tree (a copy; the tree stays as it is).
Json tree_to_value(const JsonTree& node);

// Appends the indented text of a tree, one blank more per level starting from `indent` blanks, all
// characters outside printable ASCII as \u escapes, doubles with a bare exponent (1e16, 1.5e-5).
void write_json_tree(const JsonTree& node, std::string& out, int indent = 0);

}  // namespace vq::base
