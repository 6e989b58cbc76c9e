// Reading a request: its path, its query values, its headers and its JSON body.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/http_message.h"
#include "base/json.h"

namespace vq::app {

inline constexpr std::size_t kMaxBodyBytes = 4 * 1024 * 1024;

// The URL up to its first "?" (the whole URL when there is none).
std::string_view url_path(std::string_view url);

// The raw value of the first query part whose name is `key` (bytes, with case); absent when the URL
// has no "?" or no part matches. A part without "=" has the empty value. Nothing is decoded.
std::optional<std::string> split_query(std::string_view url, std::string_view key);

// Decodes a raw query value: "+" is a blank and "%" with two hexadecimal characters is one byte;
// the bytes are then read as UTF-8, an invalid sequence becoming U+FFFD.
std::string url_decode(std::string_view raw);

// The decoded value of `key`, or the empty text when absent.
std::string query_text(std::string_view url, std::string_view key);

// True only when the raw value of `key` is exactly "1".
bool query_flag(std::string_view url, std::string_view key);

// A decimal of ASCII digits only that fits in 64 bits; absent otherwise (no sign, no blanks).
std::optional<std::uint64_t> query_u64(std::string_view url, std::string_view key);

// Text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view bytes);

// True when a header named `x-lang` (any case) has the value "en" (any case).
bool wants_english(const HeaderList& headers);

// True when a header named `name` (any case) has exactly `value`; other headers of that name are passed over.
bool has_header_value(const HeaderList& headers, std::string_view name, std::string_view value);

// The value of the first header named `name` (any case), absent when there is none.
std::optional<std::string_view> header_value(const HeaderList& headers, std::string_view name);

// The JSON body of a POST: at most 4 MiB, read as UTF-8 (nothing when invalid), parsed as JSON; the
// empty object when it is not JSON.
base::Json body_json(std::string_view body);

}  // namespace vq::app
