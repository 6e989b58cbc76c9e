// The one JSON writer behind the compact, Python-spaced and indented forms.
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

constexpr char kHex[] = "0123456789abcdef";

void append_u_escape(std::string& out, std::uint32_t unit) {
  const char text[6] = {'\\',
                        'u',
                        kHex[(unit >> 12) & 0xF],
                        kHex[(unit >> 8) & 0xF],
                        kHex[(unit >> 4) & 0xF],
                        kHex[unit & 0xF]};
  out.append(text, 6);
}

// Does no checks of its own: `length` must come from utf8_sequence_length for the same bytes.
// ASCII is dealt with before this is called, so the default branch is for length 4. The bytes C3
// A9 give (3 << 6) | 0x29 = 0xE9.
std::uint32_t decode_utf8(const unsigned char* p, std::size_t length) {
  switch (length) {
    case 2:
      return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    case 3:
      return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    default:
      return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
  }
}

// Appends one value's text to a string it does not own. It holds both the output and the style by
// reference, so both must outlive it; the functions below build one as a temporary for a single
// call. `value` walks the tree, and `string` does the quoting for texts and keys alike.
class Writer {
 public:
  Writer(std::string& out, const JsonWriteStyle& style) : out_(out), style_(style) {
    // Marks the bytes that end a plain run in `string`. Bytes from 0x80 up stop it even when they
    // may be written as they are, because the sequence they start is checked first. DEL is legal
    // in JSON text and stops a run only in ASCII output.
    for (int c = 0; c < 0x20; ++c) stops_[c] = true;
    for (int c = 0x80; c < 0x100; ++c) stops_[c] = true;
    stops_['"'] = true;
    stops_['\\'] = true;
    if (style.ascii_only) stops_[0x7F] = true;
  }

  // `level` is the nesting depth of `v`: in indented output its members go on lines of level + 1
  // and its closing bracket on a line of `level`.
  void value(const Json& v, int level) {
    switch (v.type()) {
      case Json::value_t::null:
      case Json::value_t::discarded:
        out_ += "null";
        return;
      case Json::value_t::boolean:
        out_ += *v.get_ptr<const Json::boolean_t*>() ? "true" : "false";
        return;
      case Json::value_t::number_unsigned:
        integer(*v.get_ptr<const Json::number_unsigned_t*>());
        return;
      case Json::value_t::number_integer:
        integer(*v.get_ptr<const Json::number_integer_t*>());
        return;
      case Json::value_t::number_float: {
        const double x = *v.get_ptr<const Json::number_float_t*>();
        // JSON has no form for NaN or the infinities, so null stands for them.
        if (std::isfinite(x)) {
          append_float_repr(x, out_, style_.python_exponent);
        } else {
          out_ += "null";
        }
        return;
      }
      case Json::value_t::string:
        string(*v.get_ptr<const Json::string_t*>());
        return;
      case Json::value_t::binary:
        out_ += "null";
        return;
      case Json::value_t::array: {
        const Array& items = *v.get_ptr<const Array*>();
        // Left early, since `close` would otherwise put a line break between the brackets in
        // indented output.
        if (items.empty()) {
          out_ += "[]";
          return;
        }
        out_ += '[';
        bool first = true;
        for (const Json& item : items) {
          separate(first, level + 1);
          value(item, level + 1);
        }
        close(level, ']');
        return;
      }
      case Json::value_t::object: {
        const Object& members = *v.get_ptr<const Object*>();
        if (members.empty()) {
          out_ += "{}";
          return;
        }
        out_ += '{';
        bool first = true;
        for (const auto& [key, item] : members) {
          separate(first, level + 1);
          string(key);
          out_ += style_.key_separator;
          value(item, level + 1);
        }
        close(level, '}');
        return;
      }
    }
  }

 private:
  template <class Integer>
  void integer(Integer n) {
    // The longest 64-bit texts, -9223372036854775808 and 18446744073709551615, take 20 characters,
    // so the conversion cannot run out of room and its error code is not looked at.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    out_.append(buffer, end);
  }

  void new_line(int level) {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(style_.start_indent + level * style_.indent), ' ');
  }

  void separate(bool& first, int level) {
    // The separator comes before every item but the first, so none trails. A negative indent keeps
    // everything on one line; with 0 there are line feeds but no blanks per level.
    if (!first) out_ += style_.item_separator;
    first = false;
    if (style_.indent >= 0) new_line(level);
  }

  void close(int level, char bracket) {
    if (style_.indent >= 0) new_line(level);
    out_ += bracket;
  }

 public:
  void string(std::string_view text) {
    out_ += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
      const auto* run = p;
      while (p < end && !stops_[*p]) ++p;
      // Everything up to the next stop byte is copied in one append; the run may be empty.
      out_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
      if (p == end) break;
      const unsigned char c = *p;
      if (c < 0x80) {
        switch (c) {
          case '"':
            out_ += "\\\"";
            break;
          case '\\':
            out_ += "\\\\";
            break;
          case '\b':
            out_ += "\\b";
            break;
          case '\f':
            out_ += "\\f";
            break;
          case '\n':
            out_ += "\\n";
            break;
          case '\r':
            out_ += "\\r";
            break;
          case '\t':
            out_ += "\\t";
            break;
          default:
            append_u_escape(out_, c);
        }
        ++p;
        continue;
      }
      const std::size_t length = utf8_sequence_length(p, end);
      // A malformed sequence: one U+FFFD stands for one byte, and reading goes on at the very next
      // byte, so a good character after a bad byte is kept.
      if (length == 0) {
        if (style_.ascii_only) {
          append_u_escape(out_, 0xFFFD);
        } else {
          out_ += "\xEF\xBF\xBD";
        }
        ++p;
        continue;
      }
      if (style_.ascii_only) {
        const std::uint32_t code = decode_utf8(p, length);
        if (code >= 0x10000) {
          // Beyond 16 bits a surrogate pair is needed. U+1F600 less 0x10000 is 0xF600; its top ten
          // bits 0x3D give D83D and its low ten bits 0x200 give DE00.
          append_u_escape(out_, 0xD800 + ((code - 0x10000) >> 10));
          append_u_escape(out_, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
          append_u_escape(out_, code);
        }
      } else {
        out_.append(reinterpret_cast<const char*>(p), length);
      }
      p += length;
    }
    out_ += '"';
  }

 private:
  std::string& out_;
  const JsonWriteStyle& style_;
  // Indexed by byte value. The braces start every entry at false, so the constructor sets just the
  // stops.
  std::array<bool, 256> stops_{};
};

}  // namespace

Json json_number(double value) {
  // The same null the writer would put out, but already in the value, so code that reads the value
  // sees it too.
  if (!std::isfinite(value)) return nullptr;
  return value;
}

void write_json(const Json& value, std::string& out, const JsonWriteStyle& style) {
  Writer(out, style).value(value, 0);
}

void write_json_string(std::string_view text, std::string& out, bool ascii_only) {
  JsonWriteStyle style;
  style.ascii_only = ascii_only;
  // Of the style, `string` reads ascii_only alone, so the other fields can keep their defaults.
  Writer(out, style).string(text);
}

void write_json_compact(const Json& value, std::string& out) { write_json(value, out, JsonWriteStyle{}); }

std::string json_compact(const Json& value) {
  std::string out;
  write_json_compact(value, out);
  return out;
}

void write_json_indented(const Json& value, std::string& out, int indent) {
  JsonWriteStyle style;
  style.item_separator = ",";
  style.key_separator = ": ";
  // A negative indent would switch the writer to one line, so it is raised to 0, which keeps the
  // line breaks.
  style.indent = std::max(indent, 0);
  write_json(value, out, style);
}

std::string json_indented(const Json& value, int indent) {
  std::string out;
  write_json_indented(value, out, indent);
  return out;
}

}  // namespace vq::base
