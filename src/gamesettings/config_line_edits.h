// The text side of editing a settings file: which variant to edit, and its lines rewritten so that
// only the chosen values change. Every other byte stays, stray bytes and each line's own ending
// included.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace vq::gamesettings {

// Edits {uid, to} as uid → new value: a later edit of a uid replaces its value, and the uid keeps
// the place of its first edit.
using ConfigEditMap = std::vector<std::pair<std::string, std::string>>;
ConfigEditMap config_edit_map(const base::Json& edits);

// One line of a text, cut after every LF: its content and its own ending ("\r\n", "\n" or none).
struct ConfigLine {
  std::string content;
  std::string ending;
};
std::vector<ConfigLine> split_config_lines(std::string_view text);

// The number of lines that are assignments.
std::size_t count_config_assignments(std::string_view text);

// The newline a variant's other lines get: "\r\n" when its text holds one, else "\n".
std::string_view variant_newline(std::string_view text);

// The variant to edit: the most assignments, then the latest write time, then the earliest.
struct VariantSummary {
  std::size_t assignments = 0;
  double written = 0;
};
std::size_t choose_variant_to_edit(const std::vector<VariantSummary>& variants);

// Rewrites the value of every line whose uid the map holds, keeping the blanks around it, its
// quotes and its comment; returns the number of lines rewritten.
std::size_t rewrite_config_lines(std::vector<ConfigLine>& lines, const ConfigEditMap& edits);

// The lines joined: with their own endings (`newline` empty), or each ending replaced by `newline`.
std::string join_config_lines(const std::vector<ConfigLine>& lines, std::string_view newline = {});

// The edited uids whose value in the read-back entries differs from the request (with the quotes
// at its ends removed), in the order of the edits; a uid the file no longer holds is passed over.
std::vector<std::string> mismatched_uids(const ConfigEditMap& edits, const std::vector<base::Json>& entries);

}  // namespace vq::gamesettings
