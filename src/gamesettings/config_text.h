// The text of a game's settings file and its assignment lines: a setting name, an optional index
// after '@' or suffix after ':', '=', a value and an optional "//" comment, with comment and blank
// lines between them. The comments also state a setting's allowed values ("one of A, B") or its
// range ("0.5 to 1").
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace vq::gamesettings {

// One assignment line as written. `value` keeps its quotes; `comment` is present, perhaps empty,
// when the line has "//".
struct ConfigAssignment {
  std::string key;
  std::optional<std::string> idx;
  std::string value;
  std::optional<std::string> comment;
};

// The bytes of a settings file as text, whatever encoding the game wrote: UTF-16 (with FF FE or
// FE FF, or without a mark when the second byte is 00) or UTF-8 (a leading EF BB BF skipped). It
// never fails: what does not decode becomes U+FFFD, a dangling UTF-16 byte one U+FFFD at the end.
std::string decode_config_bytes(std::string_view bytes);

// The file read whole and decoded; a read failure gives the path and the system's message, as the
// player's Windows words it.
base::Result<std::string> decode_config_text(const std::filesystem::path& file);

// One line, stripped and without its line break; nothing when it is not an assignment.
std::optional<ConfigAssignment> parse_config_assignment(std::string_view line);

// The uid of an entry: the key, or key "@" idx when the index is given and is not exactly "0".
std::string config_uid(std::string_view key, const std::optional<std::string>& idx);

// The entries of a settings text, one object per assignment line in line order: {key, idx, uid,
// value, desc, options, range}. A comment whose range does not read as numbers is an ordinary
// comment, so no line keeps the others from being read.
std::vector<base::Json> parse_game_config_lines(std::string_view text);

// Not empty, not a lone '-', and after one leading '-' only points and decimal digits of any script.
bool is_number_text(std::string_view text);

// A decimal number whose digits may be of any script; fails with Python's float() message.
base::Result<double> parse_float_text(std::string_view text);

}  // namespace vq::gamesettings
