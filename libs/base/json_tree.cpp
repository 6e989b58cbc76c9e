/*
 * Compares, converts and edits JSON values by one set of loose rules. Comparison starts in
 * json_values_equal, which settles two numbers itself and hands everything else to
 * structurally_equal; that one calls itself through arrays and, by way of objects_equal, through
 * objects. Underneath, signed_form and as_double read a number whatever kind it is stored as,
 * since the library keeps signed, unsigned and floating numbers apart. The tree functions work on
 * the node they are given and keep no state between calls.
 */
#include "base/json_tree.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "base/rounding.h"
#include "base/unicode.h"

namespace vq::base {
namespace {

using Object = Json::object_t;
using Array = Json::array_t;

// Takes an integer of either kind; a float would give a null pointer here. Gives nothing for an
// unsigned value above 9223372036854775807, so an empty result also tells the caller that the
// value is stored unsigned.
std::optional<std::int64_t> signed_form(const Json& number) {
  if (number.is_number_integer() && !number.is_number_unsigned())
    return *number.get_ptr<const Json::number_integer_t*>();
  const std::uint64_t n = *number.get_ptr<const Json::number_unsigned_t*>();
  if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
  return static_cast<std::int64_t>(n);
}

// Above 2^53 the conversion rounds: 9007199254740993 becomes 9007199254740992.0, so equal results
// do not prove two integers equal.
double as_double(const Json& number) {
  if (number.is_number_float()) return *number.get_ptr<const Json::number_float_t*>();
  if (number.is_number_unsigned())
    return static_cast<double>(*number.get_ptr<const Json::number_unsigned_t*>());
  return static_cast<double>(*number.get_ptr<const Json::number_integer_t*>());
}

bool structurally_equal(const Json& a, const Json& b);

// The rule of the top: equal signed forms, or both beyond the signed range with equal floats.
bool top_integers_equal(const Json& a, const Json& b) {
  const auto sa = signed_form(a);
  const auto sb = signed_form(b);
  if (sa && sb) return *sa == *sb;
  if (sa || sb) return false;
  return as_double(a) == as_double(b);
}

// Exact equality of two integers of either kind.
bool integers_equal(const Json& a, const Json& b) {
  const auto sa = signed_form(a);
  const auto sb = signed_form(b);
  if (sa && sb) return *sa == *sb;
  if (sa || sb) return false;
  // Both are above the signed range here, which the signed kind cannot hold, so neither pointer is
  // null.
  return *a.get_ptr<const Json::number_unsigned_t*>() == *b.get_ptr<const Json::number_unsigned_t*>();
}

// Equal sizes and every key of `a` found in `b` are enough, because keys within one object are
// unique. Both objects are walked in step to spare the search by key; {"a":1,"b":2} against
// {"b":2,"a":1} misses at both places and falls back to `find`.
bool objects_equal(const Object& a, const Object& b) {
  if (a.size() != b.size()) return false;
  auto same_place = b.begin();
  for (const auto& [key, value] : a) {
    const auto& other = *same_place++;
    // The usual case: the same keys in the same order.
    if (key == other.first) {
      if (!structurally_equal(value, other.second)) return false;
      continue;
    }
    const auto found = b.find(key);
    if (found == b.end() || !structurally_equal(value, found->second)) return false;
  }
  return true;
}

bool structurally_equal(const Json& a, const Json& b) {
  // Must come before the type test: 5 stored signed and 5 stored unsigned have different types but
  // are the same integer. A 1 against a 1.0 fails that test and stays different.
  if (a.is_number_integer() && b.is_number_integer()) return integers_equal(a, b);
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::array: {
      const Array& x = *a.get_ptr<const Array*>();
      const Array& y = *b.get_ptr<const Array*>();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (!structurally_equal(x[i], y[i])) return false;
      }
      return true;
    }
    case Json::value_t::object:
      return objects_equal(*a.get_ptr<const Object*>(), *b.get_ptr<const Object*>());
    default:
      return a == b;
  }
}

// One body for const and mutable trees: the conditional type picks the pointer that matches the
// node. Scalars end the recursion, which goes as deep as the tree is nested.
template <class Node, class Out>
void collect_objects(Node& node, Out& out) {
  if (node.is_object()) {
    out.push_back(&node);
    for (auto& member :
         *node.template get_ptr<std::conditional_t<std::is_const_v<Node>, const Object*, Object*>>()) {
      collect_objects(member.second, out);
    }
  } else if (node.is_array()) {
    for (auto& item :
         *node.template get_ptr<std::conditional_t<std::is_const_v<Node>, const Array*, Array*>>()) {
      collect_objects(item, out);
    }
  }
}

}  // namespace

bool json_truthy(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean:
      return *value.get_ptr<const Json::boolean_t*>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      // NaN differs from zero and so counts as true; -0.0 counts as false.
      return as_double(value) != 0.0;
    case Json::value_t::string:
      return !value.get_ptr<const Json::string_t*>()->empty();
    case Json::value_t::array:
    case Json::value_t::object:
      return !value.empty();
    // Null ends here, and so does binary data, whatever its length.
    default:
      return false;
  }
}

bool json_values_equal(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) {
    // Equal integers have equal doubles, so a difference here is final. A match is final too once
    // a float takes part; two integers such as 9007199254740993 and 9007199254740992 share a
    // double and need the comparison further down.
    if (as_double(a) != as_double(b)) return false;
    if (a.is_number_float() || b.is_number_float()) return true;
    return top_integers_equal(a, b);
  }
  return structurally_equal(a, b);
}

std::optional<std::int64_t> parse_digits(std::string_view text) {
  text = trim_white_space_start(text);
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // Also keeps a minus sign from reaching from_chars, which would accept it.
  if (digits == 0) return std::nullopt;
  std::int64_t value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + digits, value);
  // With digits alone the conversion can fail only by overflow, as 9223372036854775808 does.
  if (parsed.ec != std::errc{}) return std::nullopt;
  return value;
}

Json json_to_int(const Json& value) {
  if (!value.is_number()) return nullptr;
  if (value.is_number_integer()) return value;
  const double x = *value.get_ptr<const Json::number_float_t*>();
  // NaN has to go first: it would slip past both range tests below and reach the cast, which is
  // undefined for it.
  if (std::isnan(x)) return std::uint64_t{0};
  // An exact half goes to the even neighbour, as "%.0f" does.
  const double whole = round_half_even(x);
  constexpr double kTwoTo63 = 9223372036854775808.0;
  // A double cannot hold 2^63 - 1, so the upper test is against 2^63 itself with >=, while -2^63
  // fits and is let through. 1e300 gives 9223372036854775807.
  if (whole >= kTwoTo63) return std::uint64_t{std::numeric_limits<std::int64_t>::max()};
  if (whole < -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
  const auto n = static_cast<std::int64_t>(whole);
  // Non-negative results are stored unsigned and negative ones signed; 2.5 becomes an unsigned 2.
  if (n >= 0) return static_cast<std::uint64_t>(n);
  return n;
}

std::optional<JsonTree> parse_json_tree(std::string_view text, JsonParseError* error) {
  JsonTree tree;
  if (!read_json(text, tree, error)) return std::nullopt;
  return tree;
}

void tree_object_insert(JsonTree& node, std::string_view key, JsonTree value) {
  if (!node.is_object()) return;
  Object& members = *node.get_ptr<Object*>();
  for (auto& member : members) {
    if (member.first == key) {
      member.second = std::move(value);
      return;
    }
  }
  // The loop has shown the key to be absent, so the pair goes straight to the underlying container
  // without another search. Keys stay unique, which objects_equal counts on.
  members.Object::Container::emplace_back(std::string(key), std::move(value));
}

void tree_collect_objects(const JsonTree& node, std::vector<const JsonTree*>& out) {
  collect_objects(node, out);
}

// The pointers lead into the tree itself. Adding a member to an object can move its members, so
// pointers collected from inside it must not be used afterwards.
void tree_collect_objects(JsonTree& node, std::vector<JsonTree*>& out) { collect_objects(node, out); }

Json tree_to_value(const JsonTree& node) { return node; }

void write_json_tree(const JsonTree& node, std::string& out, int indent) {
  JsonWriteStyle style;
  style.item_separator = ",";
  style.key_separator = ": ";
  style.indent = 1;
  // With `indent` 2, {"a":1} puts its member after 3 blanks and its closing brace after 2; the
  // opening brace gets none.
  style.start_indent = indent;
  style.ascii_only = true;
  style.python_exponent = false;
  write_json(node, out, style);
}

}  // namespace vq::base
