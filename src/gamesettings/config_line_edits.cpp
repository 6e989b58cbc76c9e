/*
 * Changes chosen values inside a settings text while leaving the rest of it byte for byte. The
 * text is cut into lines that remember their endings, each line that parses as an assignment gets
 * a uid built from its key and index, and the edit found under that uid replaces the value. The
 * edits are folded beforehand into a list with unique uids, which the rewriting and the later
 * read-back check both search. Joining the lines without a newline argument gives the text back
 * with just the edited values changed.
 */
#include "gamesettings/config_line_edits.h"

#include <algorithm>

#include "base/text_lines.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "common/cfg_values.h"
#include "gamesettings/config_text.h"

namespace vq::gamesettings {
namespace {

using base::Json;

// A field that is absent, or an edit that is no object, goes on as a null pointer, so
// cfg_value_text alone decides which text stands for a missing value.
std::string edit_field(const Json& edit, std::string_view key) {
  const Json* value = nullptr;
  if (edit.is_object()) {
    const auto found = edit.find(key);
    if (found != edit.end()) value = &*found;
  }
  return common::cfg_value_text(value);
}

// Takes off every quote at both ends, not one pair, so a text made only of quotes ends up empty.
std::string_view drop_outer_quotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

// The pointer refers into `edits` and holds only while that list is unchanged; null means that no
// edit names the uid.
const std::string* edited_value(const ConfigEditMap& edits, std::string_view uid) {
  const auto found = std::ranges::find_if(edits, [&](const auto& edit) { return edit.first == uid; });
  return found == edits.end() ? nullptr : &found->second;
}

// The line with its value core replaced: head up to the first '=', the blanks around the value,
// its quotes and its comment stay.
std::string rewritten_line(std::string_view line, std::string_view value) {
  // The line is expected to hold an '='; rewrite_config_lines passes only lines that parsed as
  // assignments. With the value 7, `Key = "5" // 0 to 9` splits into head `Key =`, lead of one
  // blank, core `"5"`, trail of one blank and the comment, and comes out as `Key = "7" // 0 to 9`.
  const std::size_t equals = line.find('=');
  const std::string_view head = line.substr(0, equals + 1);
  std::string_view rest = line.substr(equals + 1);
  const std::size_t comment_at = rest.find("//");
  const std::string_view comment =
      comment_at == std::string_view::npos ? std::string_view() : rest.substr(comment_at);
  const std::string_view value_part =
      rest.substr(0, comment_at == std::string_view::npos ? rest.size() : comment_at);
  // The start is trimmed first, so a value part of nothing but blanks falls wholly into `lead`;
  // the core and the trail are then empty and the new value lands after those blanks.
  const std::string_view after_lead = base::trim_white_space_start(value_part);
  const std::string_view core = base::trim_white_space_end(after_lead);
  const std::string_view lead = value_part.substr(0, value_part.size() - after_lead.size());
  const std::string_view trail = after_lead.substr(core.size());
  // The old value decides about quotes, not the edit: a value written bare stays bare.
  const bool quoted = !core.empty() && core.front() == '"' && core.back() == '"';
  std::string out;
  out.reserve(line.size() + value.size());
  out.append(head).append(lead);
  if (quoted) out += '"';
  out.append(value);
  if (quoted) out += '"';
  out.append(trail).append(comment);
  return out;
}

}  // namespace

ConfigEditMap config_edit_map(const Json& edits) {
  ConfigEditMap map;
  if (!edits.is_array()) return map;
  for (const Json& edit : edits) {
    std::string uid = edit_field(edit, "uid");
    std::string to = edit_field(edit, "to");
    // A linear search in a vector keeps the order of first appearance. The edits a=1, b=2, a=3
    // give a=3, b=2.
    const auto known = std::ranges::find_if(map, [&](const auto& entry) { return entry.first == uid; });
    if (known != map.end()) {
      known->second = std::move(to);
    } else {
      map.emplace_back(std::move(uid), std::move(to));
    }
  }
  return map;
}

std::vector<ConfigLine> split_config_lines(std::string_view text) {
  std::vector<ConfigLine> lines;
  const std::vector<std::string_view> pieces = base::lines_of(text);
  // Stops before the last piece, the only one with no LF after it. "a\r\nb" gives {"a", "\r\n"}
  // and {"b", ""}.
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    std::string_view content = pieces[i];
    // The CR moves from the content into the ending, so rewriting a value cannot touch it and
    // joining can exchange the whole ending.
    const bool crlf = content.ends_with('\r');
    if (crlf) content.remove_suffix(1);
    lines.push_back({std::string(content), crlf ? "\r\n" : "\n"});
  }
  // The piece after the last LF is a line too, usually empty, so that joining gives back the text.
  lines.push_back({std::string(pieces.back()), ""});
  return lines;
}

std::size_t count_config_assignments(std::string_view text) {
  std::size_t count = 0;
  for (const ConfigLine& line : split_config_lines(text)) {
    if (parse_config_assignment(base::trim_white_space(line.content))) ++count;
  }
  return count;
}

std::string_view variant_newline(std::string_view text) {
  return text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
}

std::size_t choose_variant_to_edit(const std::vector<VariantSummary>& variants) {
  // An empty list also yields 0, so the caller has to know that a variant exists before using the
  // index. Both comparisons below are strict, which leaves a full tie with the earlier variant.
  std::size_t chosen = 0;
  for (std::size_t i = 1; i < variants.size(); ++i) {
    const VariantSummary& best = variants[chosen];
    const VariantSummary& candidate = variants[i];
    if (candidate.assignments > best.assignments ||
        (candidate.assignments == best.assignments && candidate.written > best.written)) {
      chosen = i;
    }
  }
  return chosen;
}

std::size_t rewrite_config_lines(std::vector<ConfigLine>& lines, const ConfigEditMap& edits) {
  if (edits.empty()) return 0;
  std::size_t changed = 0;
  for (ConfigLine& line : lines) {
    // Only the parser sees the trimmed text; the rewriting gets the full content, so the
    // indentation survives.
    const std::optional<ConfigAssignment> parsed =
        parse_config_assignment(base::trim_white_space(line.content));
    if (!parsed) continue;
    const std::string* value = edited_value(edits, config_uid(parsed->key, parsed->idx));
    if (value == nullptr) continue;
    line.content = rewritten_line(line.content, *value);
    // Counts matching lines, even when the new value equals the old one. A uid that occurs on
    // several lines is rewritten on each of them.
    ++changed;
  }
  return changed;
}

std::string join_config_lines(const std::vector<ConfigLine>& lines, std::string_view newline) {
  std::string text;
  for (const ConfigLine& line : lines) {
    text += line.content;
    // A line without an ending gets none even when `newline` is given, so a text that did not end
    // in a newline does not gain one.
    if (!line.ending.empty()) text += newline.empty() ? std::string_view(line.ending) : newline;
  }
  return text;
}

std::vector<std::string> mismatched_uids(const ConfigEditMap& edits, const std::vector<Json>& entries) {
  std::vector<std::pair<std::string, std::string>> read_back;
  for (const Json& entry : entries) {
    const auto uid = entry.find("uid");
    const auto value = entry.find("value");
    if (uid == entry.end() || !uid->is_string()) continue;
    std::string text = common::cfg_value_text(value != entry.end() ? &*value : nullptr);
    // When a uid occurs more than once among the entries, the last value read is the one compared.
    const auto known = std::ranges::find_if(read_back, [&](const auto& pair) { return pair.first == *uid; });
    if (known != read_back.end()) {
      known->second = std::move(text);
    } else {
      read_back.emplace_back(uid->get<std::string>(), std::move(text));
    }
  }
  std::vector<std::string> mismatches;
  for (const auto& [uid, wanted] : edits) {
    const auto found =
        std::ranges::find_if(read_back, [&edited = uid](const auto& pair) { return pair.first == edited; });
    if (found == read_back.end()) continue;
    // The file holds the value as the parser reads it: stray bytes read as U+FFFD there.
    if (found->second != base::repair_utf8(drop_outer_quotes(wanted))) mismatches.push_back(uid);
  }
  return mismatches;
}

}  // namespace vq::gamesettings
