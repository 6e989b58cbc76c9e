#include "base/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vq::base {
namespace {

// Python switches to the exponent form outside these decimal exponents.
constexpr int kLowestPlainExponent = -4;
constexpr int kHighestPlainExponent = 15;

void append_zeros(std::string& out, int count) {
  if (count > 0) out.append(static_cast<std::size_t>(count), '0');
}

void append_exponent(std::string& out, int exponent, bool python_form) {
  out += 'e';
  if (exponent < 0) {
    out += '-';
  } else if (python_form) {
    out += '+';
  }
  const int magnitude = std::abs(exponent);
  if (python_form && magnitude < 10) out += '0';
  char buffer[8];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
  out.append(buffer, end);
}

}  // namespace

ShortestDecimal shortest_decimal(double x) {
  ShortestDecimal result;
  result.negative = std::signbit(x);
  // The scientific form of the shortest round-trip text: d[.ddd]e±xx.
  char buffer[40];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific);
  const char* cursor = buffer;
  while (cursor < written.ptr && *cursor != 'e') {
    if (*cursor != '.') result.digits[result.count++] = *cursor;
    ++cursor;
  }
  if (cursor < written.ptr)
    std::from_chars(cursor + (cursor[1] == '+' ? 2 : 1), written.ptr, result.exponent);
  while (result.count > 1 && result.digits[result.count - 1] == '0') --result.count;
  if (result.count == 1 && result.digits[0] == '0') result.exponent = 0;
  return result;
}

namespace {

// The digits without exponent: "0.00ddd", "dd.ddd" or "ddd00", a whole number without a point.
void append_plain_digits(const ShortestDecimal& d, std::string& out) {
  const int n = d.count;
  const int e = d.exponent;
  if (e < 0) {
    out += "0.";
    append_zeros(out, -e - 1);
    out.append(d.digits, static_cast<std::size_t>(n));
  } else if (n > e + 1) {
    out.append(d.digits, static_cast<std::size_t>(e + 1));
    out += '.';
    out.append(d.digits + e + 1, static_cast<std::size_t>(n - e - 1));
  } else {
    out.append(d.digits, static_cast<std::size_t>(n));
    append_zeros(out, e + 1 - n);
  }
}

}  // namespace

void append_float_repr(double x, std::string& out, bool python_exponent) {
  // Within the plain range the shortest text of std::to_chars, when it is not in exponent form, is
  // the plain text of these digits already, short of the ".0" of a whole number.
  const double magnitude = std::fabs(x);
  if (magnitude < 1e16 && (magnitude >= 1e-4 || magnitude == 0)) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x);
    const auto length = static_cast<std::size_t>(written.ptr - buffer);
    if (!std::memchr(buffer, 'e', length)) {
      out.append(buffer, length);
      if (!std::memchr(buffer, '.', length)) out += ".0";
      return;
    }
  }
  const ShortestDecimal d = shortest_decimal(x);
  if (d.negative) out += '-';
  const int n = d.count;
  const int e = d.exponent;
  if (e < kLowestPlainExponent || e > kHighestPlainExponent) {
    out += d.digits[0];
    if (n > 1) {
      out += '.';
      out.append(d.digits + 1, static_cast<std::size_t>(n - 1));
    }
    append_exponent(out, e, python_exponent);
  } else {
    append_plain_digits(d, out);
    if (e >= 0 && n <= e + 1) out += ".0";
  }
}

void append_float_positional(double x, std::string& out) {
  const ShortestDecimal d = shortest_decimal(x);
  if (d.negative) out += '-';
  append_plain_digits(d, out);
}

}  // namespace vq::base
