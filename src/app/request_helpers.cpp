#include "app/request_helpers.h"

#include <charconv>
#include <limits>

#include "base/unicode.h"
#include "base/utf8.h"

namespace vq::app {
namespace {

// The usual unsigned parse of a two-character text in base 16: an optional "+" then hex digits.
std::optional<unsigned> parse_hex_pair(char first, char second) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (first == '+') {
    const int low = digit(second);
    if (low < 0) return std::nullopt;
    return static_cast<unsigned>(low);
  }
  const int high = digit(first);
  const int low = digit(second);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<unsigned>(high * 16 + low);
}

}  // namespace

std::string_view url_path(std::string_view url) { return url.substr(0, url.find('?')); }

std::optional<std::string> split_query(std::string_view url, std::string_view key) {
  const auto mark = url.find('?');
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view rest = url.substr(mark + 1);
  while (true) {
    const auto amp = rest.find('&');
    const std::string_view part = rest.substr(0, amp);
    const auto eq = part.find('=');
    const std::string_view name = part.substr(0, eq);
    if (name == key) {
      return std::string(eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1));
    }
    if (amp == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(amp + 1);
  }
}

std::string url_decode(std::string_view raw) {
  std::string bytes;
  bytes.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < raw.size()) {
      if (const auto byte = parse_hex_pair(raw[i + 1], raw[i + 2])) {
        bytes += static_cast<char>(*byte);
        i += 2;
      } else {
        bytes += c;
      }
    } else {
      bytes += c;
    }
  }
  return valid_utf8(bytes);
}

std::string query_text(std::string_view url, std::string_view key) {
  const auto raw = split_query(url, key);
  return raw ? url_decode(*raw) : std::string();
}

bool query_flag(std::string_view url, std::string_view key) {
  const auto raw = split_query(url, key);
  return raw && *raw == "1";
}

std::optional<std::uint64_t> query_u64(std::string_view url, std::string_view key) {
  const auto raw = split_query(url, key);
  if (!raw || raw->empty()) return std::nullopt;
  for (const char c : *raw) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(raw->data(), raw->data() + raw->size(), value);
  if (error != std::errc() || end != raw->data() + raw->size()) return std::nullopt;
  return value;
}

std::string valid_utf8(std::string_view bytes) {
  return base::is_valid_utf8(bytes) ? std::string(bytes) : base::encode_utf8(base::decode_utf8(bytes));
}

bool wants_english(const HeaderList& headers) {
  for (const auto& [name, value] : headers) {
    if (base::ascii_iequals(name, "x-lang") && base::ascii_iequals(value, "en")) return true;
  }
  return false;
}

bool has_header_value(const HeaderList& headers, std::string_view name, std::string_view value) {
  for (const auto& [header, text] : headers) {
    if (base::ascii_iequals(header, name) && text == value) return true;
  }
  return false;
}

std::optional<std::string_view> header_value(const HeaderList& headers, std::string_view name) {
  for (const auto& [header, text] : headers) {
    if (base::ascii_iequals(header, name)) return std::string_view(text);
  }
  return std::nullopt;
}

base::Json body_json(std::string_view body) {
  body = body.substr(0, kMaxBodyBytes);
  if (!base::is_valid_utf8(body)) return base::Json::object();
  auto value = base::parse_json(body);
  return value ? std::move(*value) : base::Json::object();
}

}  // namespace vq::app
