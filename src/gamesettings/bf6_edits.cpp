/*
 * Edits two Battlefield 6 settings texts in memory, line by line, and counts the lines changed.
 * split_lines cuts the text into Line views; edit_bf6_profile asks target_for which value a line
 * should get and value_text how to write it, while switch_off_thread_lines puts a comment prefix
 * before matching lines. Neither touches a file: the caller gets the new text back.
 */
#include "gamesettings/bf6_edits.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "base/text_lines.h"
#include "base/unicode.h"
#include "common/cfg_values.h"
#include "gamesettings/bf6_options.h"

namespace vq::gamesettings {
namespace {

// Numbers closer than this count as equal, so "1.000000" is not rewritten for a target of 1.
constexpr double kSameValue = 0.000001;
constexpr std::string_view kOverallQuality = "GstRender.OverallGraphicsQuality";
constexpr double kHighestPresetQuality = 4;
constexpr double kCustomQuality = 6;
constexpr std::array<std::string_view, 5> kThreadKeys{
    "Thread.ProcessorCount", "Thread.MaxProcessorCount", "Thread.JobThreadPriority",
    "Thread.MinFreeProcessorCount", "GstRender.Thread.MaxProcessorCount"};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// All fields are views into the caller's text, which must outlive the Line.
struct Line {
  std::string_view whole;    // content and ending
  std::string_view content;  // without its ending
  std::string_view ending;
  std::string_view token;
  std::string_view value;
};

Line split_line(std::string_view whole) {
  // Starts with the whole line as content, which stays so for a last line without an ending.
  Line line{whole, whole, {}, {}, {}};
  if (whole.size() >= 2 && whole.substr(whole.size() - 2) == "\r\n") {
    line.content = whole.substr(0, whole.size() - 2);
  } else if (!whole.empty() && whole.back() == '\n') {
    line.content = whole.substr(0, whole.size() - 1);
  }
  line.ending = whole.substr(line.content.size());
  std::size_t i = 0;
  while (i < line.content.size() && is_blank(line.content[i])) ++i;
  std::size_t end = i;
  while (end < line.content.size() && !is_blank(line.content[end])) ++end;
  line.token = line.content.substr(i, end - i);
  if (end < line.content.size()) {
    // The value is everything after the first word with its outer blanks trimmed; blanks inside
    // stay, so "Key  1 2 " gives "1 2".
    std::string_view rest = line.content.substr(end + 1);
    while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && is_blank(rest.back())) rest.remove_suffix(1);
    line.value = rest;
  }
  return line;
}

// The text cut after every LF, so that each line keeps its own ending.
std::vector<Line> split_lines(std::string_view text) {
  std::vector<Line> lines;
  // The pieces point into `text`, so a view one character longer takes in the LF without a copy.
  const std::vector<std::string_view> pieces = base::lines_of(text);
  // Every piece but the last is followed by its LF in the text.
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
    lines.push_back(split_line(std::string_view(pieces[i].data(), pieces[i].size() + 1)));
  // A text ending in LF leaves an empty last piece; dropping it keeps an extra line from
  // appearing.
  if (!pieces.back().empty()) lines.push_back(split_line(pieces.back()));
  return lines;
}

// Follows the notation of the old value: for a target of 1, "0.500000" becomes "1.000000" and "0"
// becomes "1".
std::string value_text(double target, std::string_view old_value) {
  if (old_value.find('.') != std::string_view::npos) return fmt::format("{:.6f}", target);
  if (std::isnan(target)) return "0";
  // The largest 64-bit integer rounds up to 2^63 as a double, so the limits are tested with >= and
  // <=: casting a number outside the range is undefined.
  constexpr double kMax = static_cast<double>(std::numeric_limits<std::int64_t>::max());
  const double whole = std::trunc(target);
  if (whole >= kMax) return std::to_string(std::numeric_limits<std::int64_t>::max());
  if (whole <= -kMax) return std::to_string(std::numeric_limits<std::int64_t>::min());
  return std::to_string(static_cast<std::int64_t>(whole));
}

// A selected option comes first. Otherwise, when a level option is among them, an overall quality
// up to 4 goes to 6: a 3 becomes 6, while a 5 is left as it is.
std::optional<double> target_for(const Line& line, const std::vector<const Bf6Option*>& selected,
                                 bool any_level) {
  for (const Bf6Option* option : selected)
    if (base::ascii_iequals(line.token, option->key)) return option->value;
  if (any_level && base::ascii_iequals(line.token, kOverallQuality)) {
    const auto current = common::parse_cfg_number(line.value);
    if (current && *current <= kHighestPresetQuality) return kCustomQuality;
  }
  return std::nullopt;
}

}  // namespace

Bf6TextEdit edit_bf6_profile(std::string_view text, std::span<const std::string> keys) {
  std::vector<const Bf6Option*> selected;
  bool any_level = false;
  // Walking the table rather than the keys selects each option once at most, even when a key is
  // repeated, and ignores unknown keys.
  for (const Bf6Option& option : bf6_options()) {
    for (const std::string& key : keys) {
      if (!base::ascii_iequals(key, option.key)) continue;
      selected.push_back(&option);
      any_level = any_level || option.level;
      break;
    }
  }
  Bf6TextEdit edit;
  for (const Line& line : split_lines(text)) {
    const std::optional<double> target = target_for(line, selected, any_level);
    const auto current = target ? common::parse_cfg_number(line.value) : std::nullopt;
    // A line whose value is not a number is kept as it is, even when its key was selected.
    if (!target || !current || std::abs(*current - *target) < kSameValue) {
      edit.text += line.whole;
      continue;
    }
    // A changed line loses its indentation and extra blanks: key, one space, value, then its own
    // ending.
    edit.text += fmt::format("{} {}{}", line.token, value_text(*target, line.value), line.ending);
    ++edit.changed;
  }
  return edit;
}

Bf6TextEdit switch_off_thread_lines(std::string_view text) {
  Bf6TextEdit edit;
  for (const Line& line : split_lines(text)) {
    bool thread_line = false;
    for (std::string_view key : kThreadKeys)
      thread_line = thread_line || base::ascii_iequals(line.token, key);
    if (thread_line) {
      // The line's first word is now "#", so a second run over the result finds no thread line and
      // changes nothing.
      edit.text += kBf6SwitchedOffPrefix;
      ++edit.changed;
    }
    edit.text += line.whole;
  }
  return edit;
}

}  // namespace vq::gamesettings
