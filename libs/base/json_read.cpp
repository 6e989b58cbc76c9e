// The one JSON reader: strict UTF-8, numbers that keep their kind, a bounded depth.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/float_text.h"
#include "base/json.h"
#include "base/utf8.h"

namespace vq::base {
namespace {

using Object = Json::object_t;
using Array = Json::array_t;

// Objects of up to this many members are searched pairwise for a repeated key; larger ones by sorting.
constexpr std::size_t kPairwiseKeyCheck = 16;

// The reader recurses once per level, so no caller may ask for more levels than this.
constexpr int kMaxDepth = 127;

constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Bytes inside a string literal that end the plain run: the quote, the backslash, control
// characters and every non-ASCII byte (checked as UTF-8).
constexpr std::array<bool, 256> kStringStops = [] {
  // Indexed by byte value from 0 to 255, so a `char` must be cast to unsigned char first; a
  // negative index would miss the table.
  std::array<bool, 256> stops{};
  for (int c = 0; c < 0x20; ++c) stops[c] = true;
  for (int c = 0x80; c < 0x100; ++c) stops[c] = true;
  stops['"'] = true;
  stops['\\'] = true;
  return stops;
}();

// Appends a number element. nlohmann's constructors from numbers first destroy the value they are
// building, which costs more than the number itself in long arrays.
template <class Number>
void emplace_number(std::vector<Json>& items, Number n) {
  // The element is created with its final kind and the number is written through a pointer to it.
  // The last branch takes every type other than double and int64, so unsigned values must arrive
  // as such.
  if constexpr (std::is_same_v<Number, double>) {
    *items.emplace_back(Json::value_t::number_float).get_ptr<Json::number_float_t*>() = n;
  } else if constexpr (std::is_same_v<Number, std::int64_t>) {
    *items.emplace_back(Json::value_t::number_integer).get_ptr<Json::number_integer_t*>() = n;
  } else {
    *items.emplace_back(Json::value_t::number_unsigned).get_ptr<Json::number_unsigned_t*>() = n;
  }
}

// Expects a code point up to U+10FFFF that is not a surrogate, which `escape` ensures. U+00E9
// takes the two-byte form: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // No digit has this value, so callers test for a negative result.
  return -1;
}

// A key that appears twice keeps the position of its first appearance and the value of its last.
void merge_repeated_keys(Object& object) {
  const std::size_t count = object.size();
  if (count < 2) return;
  bool repeated = false;
  // Sixteen members need at most 120 comparisons and no allocation.
  if (count <= kPairwiseKeyCheck) {
    for (std::size_t i = 1; i < count && !repeated; ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (object.begin()[i].first == object.begin()[j].first) {
          repeated = true;
          break;
        }
      }
    }
  } else {
    // Views are sorted rather than members, so the object keeps its order; equal keys end up next
    // to each other.
    std::vector<std::string_view> keys;
    keys.reserve(count);
    for (const auto& member : object) keys.emplace_back(member.first);
    std::sort(keys.begin(), keys.end());
    repeated = std::adjacent_find(keys.begin(), keys.end()) != keys.end();
  }
  if (!repeated) return;
  Object merged;
  merged.reserve(count);
  std::unordered_map<std::string_view, std::size_t> position;
  for (auto& member : object) {
    // `merged.size()` is the index the member will get if its key is new. For {"a":1,"b":2,"a":3}
    // the second "a" finds index 0, its value replaces the 1, and the result is {"a":3,"b":2}. The
    // map's views point at the keys in `object`, so those must stay in place during the loop.
    const auto [where, added] = position.emplace(member.first, merged.size());
    if (added) {
      // Appends through the underlying vector, which skips the search for an equal key that the
      // ordered map's own `emplace` makes.
      merged.Object::Container::emplace_back(member.first, std::move(member.second));
    } else {
      merged.begin()[where->second].second = std::move(member.second);
    }
  }
  // This releases the old keys, so `position` must not be consulted afterwards.
  object = std::move(merged);
}

// A recursive-descent reader with one cursor, `p_`, that moves forward through the text. Each
// parsing method returns false after a failure has been recorded, and its callers return at once,
// so the first failure is the one reported. An instance serves one `read`, followed by `report` if
// that failed; the text and the options are not copied and must outlive it.
class Reader {
 public:
  Reader(std::string_view text, const JsonReadOptions& options)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), options_(options) {}

  bool read(Json& out) {
    skip_blanks();
    if (!value(out, 0)) return false;
    skip_blanks();
    // One value is the whole document, so `1 2` fails at the 2.
    if (p_ != end_) return fail("trailing characters");
    return true;
  }

  void report(JsonParseError& error) const {
    error.kind = kind_;
    error.line = 1;
    const char* line_start = begin_;
    for (const char* c = begin_; c < failed_at_; ++c) {
      if (*c == '\n') {
        ++error.line;
        line_start = c + 1;
      }
    }
    error.column = static_cast<std::size_t>(failed_at_ - line_start) + 1;
  }

 private:
  bool fail(const char* kind) { return fail_at(kind, p_); }
  // Keeps the pointer to `kind` rather than a copy, so it must be a string literal or live as
  // long. Returning false lets callers fail in a single return statement.
  bool fail_at(const char* kind, const char* where) {
    kind_ = kind;
    failed_at_ = std::min(where, end_);
    return false;
  }

  void skip_blanks() {
    while (p_ < end_ && is_blank(*p_)) ++p_;
  }

  // Moves the cursor only on a full match, so after a miss the error points at the word's start,
  // or another reading can be tried from there. What follows the word is left to the caller:
  // `[truex]` fails at the x.
  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) >= word.size() &&
        std::memcmp(p_, word.data(), word.size()) == 0) {
      p_ += word.size();
      return true;
    }
    return false;
  }

  // `depth` is the number of arrays and objects around this value: 0 for the outermost, and a
  // container adds one for itself. The cursor must already be past any blanks.
  bool value(Json& out, int depth) {
    if (p_ == end_) return fail("EOF while parsing a value");
    switch (*p_) {
      case '{':
        return object(out, depth + 1);
      case '[':
        return array(out, depth + 1);
      case '"': {
        // Makes `out` an empty string first, so the text is decoded straight into its final place.
        out = Json::value_t::string;
        return string(*out.get_ptr<Json::string_t*>());
      }
      case 't':
        if (!literal("true")) return fail("expected ident");
        out = true;
        return true;
      case 'f':
        if (!literal("false")) return fail("expected ident");
        out = false;
        return true;
      case 'n':
        if (!literal("null")) return fail("expected ident");
        out = nullptr;
        return true;
      case 'N':
        if (options_.nan_tokens && literal("NaN")) {
          out = nullptr;
          return true;
        }
        return fail("expected value");
      case 'I':
        if (options_.nan_tokens && literal("Infinity")) {
          out = nullptr;
          return true;
        }
        return fail("expected value");
      case '-':
        // Tried before a number because both begin with a minus; on a miss the cursor is still on
        // the minus, so -5 reads as usual.
        if (options_.nan_tokens && literal("-Infinity")) {
          out = nullptr;
          return true;
        }
        return number(out);
      default:
        if (is_digit(*p_)) return number(out);
        return fail("expected value");
    }
  }

  bool enter(int depth) {
    // The caller's limit can lower the cap but not raise it. With 127, the 127th open bracket is
    // accepted and the 128th refused. The check comes before the cursor moves, so the error points
    // at that bracket.
    if (depth > std::min(options_.max_depth, kMaxDepth)) return fail("recursion limit exceeded");
    ++p_;
    skip_blanks();
    return true;
  }

  // The element count of an array made only of numbers, found by a quick look ahead from its first
  // element to its closing bracket: 0 when anything else comes first, or when the numbers and commas
  // do not alternate (so broken text never reserves more than a valid one would need).
  std::size_t count_plain_numbers() const {
    // From the first element of `[1, 2.5, 3]` this finds 2 commas and 3 numbers and returns 3; `[1
    // 2]` and `[1,,2]` both return 0. It is only a size estimate: `1-2` counts as one number here
    // and is refused later by the real parse.
    std::size_t commas = 0;
    std::size_t numbers = 0;
    bool in_number = false;
    for (const char* c = p_; c < end_; ++c) {
      switch (*c) {
        case ',':
          ++commas;
          in_number = false;
          break;
        case ']':
          return numbers == commas + 1 ? numbers : 0;
        case ' ':
        case '\t':
        case '\n':
        case '\r':
          in_number = false;
          break;
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
        case '.':
        case 'e':
        case 'E':
        case '+':
        case '-':
          if (!in_number) ++numbers;
          in_number = true;
          break;
        default:
          return 0;
      }
    }
    return 0;
  }

  // An array of numbers is sized by a look ahead and built in place. Other elements gather on one
  // stack shared by all arrays of the text and move into their array, sized once, when it closes.
  // Either way no array regrows element by element.
  bool array(Json& out, int depth) {
    if (!enter(depth)) return false;
    out = Json::value_t::array;
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    // With `nan_tokens` on, a minus may begin -Infinity, which only `value` can read, so such an
    // array takes the general path.
    const bool numbers_first = p_ < end_ && (is_digit(*p_) || (*p_ == '-' && !options_.nan_tokens));
    if (const std::size_t count = numbers_first ? count_plain_numbers() : 0) {
      // The second callback is still needed: with `nan_tokens` on, the -2 in `[1, -2]` goes
      // through `value` and arrives as a finished item.
      Array& items = *out.get_ptr<Array*>();
      items.reserve(count);
      return elements(
          depth, [&](auto n) { emplace_number(items, n); },
          [&](Json&& item) { items.push_back(std::move(item)); });
    }
    // An index, not an iterator, because nested arrays may make the stack reallocate. In
    // `["a",["b"],"c"]` the inner array starts at base 1, moves "b" out and cuts the stack back to
    // 1 before it is pushed itself, so the outer elements stay contiguous.
    const std::size_t base = stack_.size();
    if (!elements(
            depth, [&](auto n) { emplace_number(stack_, n); },
            [&](Json&& item) { stack_.push_back(std::move(item)); })) {
      return false;
    }
    Array& items = *out.get_ptr<Array*>();
    items.reserve(stack_.size() - base);
    std::move(stack_.begin() + static_cast<std::ptrdiff_t>(base), stack_.end(), std::back_inserter(items));
    // Drops the moved-from elements but keeps the capacity for later arrays. The enclosing array
    // relies on the stack ending where it did before.
    stack_.resize(base);
    return true;
  }

  // The elements of an array up to its closing bracket: numbers to `put_number`, the rest to `put`.
  template <class PutNumber, class Put>
  bool elements(int depth, PutNumber&& put_number, Put&& put) {
    // Callers have already dealt with an empty array, so every pass starts where an element must
    // stand.
    for (;;) {
      if (p_ < end_ && (is_digit(*p_) || (*p_ == '-' && !options_.nan_tokens))) {
        if (!number_then(put_number)) return false;
      } else {
        // Built in a local rather than in a stack slot: a nested array grows the same stack and
        // could invalidate a reference into it.
        Json item;
        if (!value(item, depth)) return false;
        put(std::move(item));
      }
      skip_blanks();
      if (p_ == end_) return fail("EOF while parsing a list");
      if (*p_ == ']') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return fail("expected `,` or `]`");
      ++p_;
      skip_blanks();
      // Checked here so that `[1,]` is reported as a trailing comma and not as a missing value.
      if (p_ < end_ && *p_ == ']') return fail("trailing comma");
    }
  }

  bool object(Json& out, int depth) {
    if (!enter(depth)) return false;
    out = Json::value_t::object;
    Object& members = *out.get_ptr<Object*>();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      if (p_ == end_) return fail("EOF while parsing an object");
      // An empty object has returned above, so a closing brace here can only follow a comma.
      if (*p_ != '"') return fail(*p_ == '}' ? "trailing comma" : "key must be a string");
      // One buffer serves all keys to reuse its capacity. Nested objects overwrite it, so the key
      // is copied into its member before the value is read.
      key_.clear();
      if (!string(key_)) return false;
      skip_blanks();
      if (p_ == end_) return fail("EOF while parsing an object");
      if (*p_ != ':') return fail("expected `:`");
      ++p_;
      skip_blanks();
      // Appended without looking for an equal key, which keeps large objects from costing
      // quadratic time; repeats stay in the list until the object closes. The null is a
      // placeholder that `value` fills in place, and the slot cannot move meanwhile since nested
      // values do not add to `members`.
      members.Object::Container::emplace_back(key_, nullptr);
      if (!value(members.back().second, depth)) return false;
      skip_blanks();
      if (p_ == end_) return fail("EOF while parsing an object");
      if (*p_ == '}') {
        ++p_;
        merge_repeated_keys(members);
        return true;
      }
      if (*p_ != ',') return fail("expected `,` or `}`");
      ++p_;
      skip_blanks();
    }
  }

  // At the opening quote; appends the decoded text to `out`.
  bool string(std::string& out) {
    ++p_;
    for (;;) {
      // Plain bytes are appended as one run rather than one by one; the loop then handles the
      // single byte that stopped it.
      const char* run = p_;
      while (p_ < end_ && !kStringStops[static_cast<unsigned char>(*p_)]) ++p_;
      out.append(run, static_cast<std::size_t>(p_ - run));
      if (p_ == end_) return fail("EOF while parsing a string");
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c == '\\') {
        if (!escape(out)) return false;
      } else if (c < 0x20) {
        return fail("control character (\\u0000-\\u001F) found while parsing a string");
      } else {
        const auto* here = reinterpret_cast<const unsigned char*>(p_);
        // The sequence is checked against the end of the text, and a length of 0 means it is
        // malformed. Valid bytes are copied unchanged.
        const std::size_t length = utf8_sequence_length(here, reinterpret_cast<const unsigned char*>(end_));
        if (length == 0) return fail("invalid UTF-8");
        out.append(p_, length);
        p_ += length;
      }
    }
  }

  bool hex4(std::uint32_t& code) {
    // Checked first so that the loop can read four bytes without testing for the end.
    if (end_ - p_ < 4) return fail_at("unexpected end of hex escape", end_);
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hex_value(p_[i]);
      // Points at the offending digit itself; the cursor has not moved yet.
      if (digit < 0) return fail_at("invalid escape", p_ + i);
      code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    p_ += 4;
    return true;
  }

  bool escape(std::string& out) {
    // The backslash position is kept so that surrogate errors point at the start of the escape,
    // even when the second half is at fault.
    const char* start = p_;
    ++p_;
    if (p_ == end_) return fail("EOF while parsing a string");
    const char kind = *p_++;
    switch (kind) {
      case '"':
        out += '"';
        return true;
      case '\\':
        out += '\\';
        return true;
      case '/':
        out += '/';
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return fail_at("invalid escape", p_ - 1);
    }
    std::uint32_t code = 0;
    if (!hex4(code)) return false;
    // A low half may only follow a high half, which the branch below consumes together with it.
    if (code >= 0xDC00 && code <= 0xDFFF) return fail_at("lone surrogate in hex escape", start);
    if (code >= 0xD800 && code <= 0xDBFF) {
      // The length test must come first, as the other two read the next two bytes.
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
        return fail_at("lone surrogate in hex escape", start);
      p_ += 2;
      std::uint32_t low = 0;
      if (!hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return fail_at("lone surrogate in hex escape", start);
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, code);
    return true;
  }

  bool number(Json& out) {
    // The type of `n` decides the kind stored: unsigned, signed or double.
    return number_then([&](auto n) { out = n; });
  }

  // Reads a number and hands it, as its kind, to `put`; arrays of numbers build their elements in place.
  template <class Put>
  bool number_then(Put&& put) {
    // Needs the cursor on a minus or a digit. The grammar is walked before converting because
    // `from_chars` alone is looser than JSON and would accept text such as `1.` or `inf`.
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_) return fail("EOF while parsing a value");
    if (*p_ == '0') {
      ++p_;
      // A leading zero must stand alone: 0 and 0.5 pass, 01 fails.
      if (p_ < end_ && is_digit(*p_)) return fail("invalid number");
    } else if (is_digit(*p_)) {
      while (p_ < end_ && is_digit(*p_)) ++p_;
    } else {
      return fail("invalid number");
    }
    // A point or an exponent makes it a double whatever its value, so 60.0 and 6e1 do not become
    // integers.
    bool integral = true;
    if (p_ < end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || !is_digit(*p_))
        return fail(p_ == end_ ? "EOF while parsing a value" : "invalid number");
      while (p_ < end_ && is_digit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !is_digit(*p_))
        return fail(p_ == end_ ? "EOF while parsing a value" : "invalid number");
      while (p_ < end_ && is_digit(*p_)) ++p_;
    }
    if (integral) {
      std::uint64_t magnitude = 0;
      const auto parsed = std::from_chars(start + (negative ? 1 : 0), p_, magnitude);
      if (parsed.ec == std::errc{}) {
        constexpr std::uint64_t kNegativeLimit = std::uint64_t{1} << 63;
        // -0 has no signed form of its own and is stored as unsigned 0, while -0.0 stays a double.
        if (!negative || magnitude == 0) {
          put(magnitude);
          return true;
        }
        if (magnitude <= kNegativeLimit) {
          // Subtracting in unsigned arithmetic avoids signed overflow at the lowest value: 2^63
          // maps to -9223372036854775808, which has no positive counterpart in 64 bits.
          put(static_cast<std::int64_t>(0 - magnitude));
          return true;
        }
      }
      // Outside 64 bits: read as a double, as the Python reader would give a float for it.
    }
    double number = 0;
    const auto parsed = std::from_chars(start, p_, number);
    // The same error code covers both ends of the range, so the text decides: 1e400 is refused,
    // 1e-400 becomes 0.0 and -1e-400 becomes -0.0.
    if (parsed.ec == std::errc::result_out_of_range) {
      if (!underflows(start, p_)) return fail_at("number out of range", start);
      number = negative ? -0.0 : 0.0;
    } else if (parsed.ec != std::errc{} || parsed.ptr != p_) {
      return fail_at("invalid number", start);
    }
    put(number);
    return true;
  }

  // Whether a number text that no double can hold is too small rather than too large: the decimal
  // exponent of its first significant digit is negative.
  static bool underflows(const char* start, const char* end) {
    // Works on text that `number_then` has already checked. For 0.001e-400 there is 1 integer
    // digit and the first significant digit has index 3, so 1 - 1 - 3 - 400 = -403: too small. For
    // 123e400 it is 3 - 1 - 0 + 400 = 402: too large.
    const char* c = start;
    if (*c == '-') ++c;
    long long integer_digits = 0;
    long long digit_index = 0;
    long long first_significant = -1;
    bool after_point = false;
    for (; c < end && *c != 'e' && *c != 'E'; ++c) {
      if (*c == '.') {
        after_point = true;
        continue;
      }
      if (first_significant < 0 && *c != '0') first_significant = digit_index;
      ++digit_index;
      if (!after_point) ++integer_digits;
    }
    // Only zeros, so the value is zero whatever the exponent.
    if (first_significant < 0) return true;
    long long written = 0;
    if (c < end) {
      ++c;
      bool minus = false;
      if (*c == '+' || *c == '-') minus = *c++ == '-';
      // Capped at every step so that a very long exponent cannot overflow; the sign is applied
      // afterwards.
      for (; c < end; ++c) written = std::min<long long>(written * 10 + (*c - '0'), 1'000'000'000);
      if (minus) written = -written;
    }
    return integer_digits - 1 - first_significant + written < 0;
  }

  const char* begin_;
  // The next unread byte, between `begin_` and `end_`; it must be compared with `end_` before it
  // is read, as the text need not end in a NUL.
  const char* p_;
  const char* end_;
  const JsonReadOptions& options_;
  std::string key_;
  // Elements of the arrays still open, outermost first; each array owns the part from its own base
  // upwards.
  std::vector<Json> stack_;
  const char* kind_ = "";
  // Null until a failure is recorded, which is why `report` must not run before one.
  const char* failed_at_ = nullptr;
};

}  // namespace

std::string json_error_text(const JsonParseError& error) {
  return error.kind + " at line " + std::to_string(error.line) + " column " + std::to_string(error.column);
}

// The reader fills `out` as it goes, so a failure can leave part of the document in it.
bool read_json(std::string_view text, Json& out, JsonParseError* error, const JsonReadOptions& options) {
  Reader reader(text, options);
  if (reader.read(out)) return true;
  if (error) reader.report(*error);
  return false;
}

std::optional<Json> parse_json(std::string_view text, const JsonReadOptions& options) {
  // A local takes the partial result of a failed read, so callers get a complete value or nothing.
  Json value;
  if (!read_json(text, value, nullptr, options)) return std::nullopt;
  return value;
}
}  // namespace vq::base
