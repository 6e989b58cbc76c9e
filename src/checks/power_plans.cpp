/*
 * Turns the text that powercfg prints into values and judges whether a plan is a performance plan.
 * The functions here start no process and keep nothing between calls except one compiled pattern,
 * so they can be exercised with plain strings. Two number readers exist side by side: one goes by
 * position and ignores the wording, the other looks for the labelled AC line. Text that does not
 * fit comes back as an empty optional or a failed read, never as a zero that could pass for a
 * setting.
 */
#include "checks/power_plans.h"

#include <array>
#include <charconv>

#include "base/pattern.h"
#include "base/text_lines.h"
#include "base/unicode.h"

namespace vq::checks {

namespace {

// Searched as substrings of the lower-cased plan name, so a new entry must be in lower case or it
// can never match. The accented and plain spellings are separate entries because accents are not
// folded.
constexpr std::array kPerformanceNameMarkers{
    std::string_view("ultimate"),
    std::string_view("máximo rendimiento"),
    std::string_view("maximo rendimiento"),
    std::string_view("alto rendimiento"),
    std::string_view("high performance"),
    std::string_view("bitsum"),
    std::string_view("exitlag"),
};

// The wordings of the current AC index line.
constexpr std::array kAcLineMarkers{std::string_view("ca actual"), std::string_view("ac power setting index"),
                                    std::string_view("corriente alterna")};

// Group 1 is the GUID and group 2 the name, which ends at the first closing parenthesis. It is
// compiled on the first call and then reused.
const base::Pattern& scheme_pattern() {
  static const base::Pattern pattern(
      R"(([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})\s*\((.*?)\))");
  return pattern;
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

// The GUID is lower-cased because `is_performance_plan` compares it with `==` against lower-case
// constants.
std::optional<PowerScheme> parse_active_scheme(std::string_view text) {
  const auto match = scheme_pattern().search(text);
  if (!match || !(*match)[1]) return std::nullopt;
  return PowerScheme{base::ascii_lower(*(*match)[1]), (*match)[2].value_or("")};
}

// Going by position makes this independent of the display language: powercfg prints the possible
// range before the current indexes. With 0x00000000, 0x00000064, 0x00000001, 0x00000005 and
// 0x00000064 in that order, the result is (5, 100).
std::optional<std::pair<std::int64_t, std::int64_t>> powercfg_hex_values(std::string_view text) {
  std::vector<std::int64_t> values;
  std::size_t at = 0;
  while ((at = text.find("0x", at)) != std::string_view::npos) {
    const std::string_view digits = text.substr(at + 2, 8);
    bool whole = digits.size() == 8;
    for (const char c : digits) whole = whole && is_hex_digit(c);
    // Skips only the prefix of a shorter number, so a full one starting right after it is still
    // found.
    if (!whole) {
      at += 2;
      continue;
    }
    std::int64_t value = 0;
    // Eight hexadecimal digits reach at most 0xFFFFFFFF, which fits the 64-bit value, so the
    // result needs no error check.
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    values.push_back(value);
    at += 10;
  }
  if (values.size() < 2) return std::nullopt;
  return std::pair{values[values.size() - 2], values.back()};
}

// Unlike `powercfg_hex_values`, this accepts any number of digits but insists on a known label. A
// labelled line without a usable number is passed over and the search goes on.
std::optional<std::uint32_t> powercfg_ac_index(std::string_view text) {
  for (std::string_view line : base::lines_of(text)) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string lower = base::to_lower_utf8(line);
    bool marked = false;
    for (const std::string_view marker : kAcLineMarkers)
      marked = marked || lower.find(marker) != std::string::npos;
    if (!marked) continue;
    const std::size_t prefix = line.find("0x");
    if (prefix == std::string_view::npos) continue;
    std::string_view piece = line.substr(prefix + 2);
    // Stops the digits from running into a second prefix: "0x10x5" gives 1, not 0x10.
    if (const std::size_t next = piece.find("0x"); next != std::string_view::npos)
      piece = piece.substr(0, next);
    std::size_t digits = 0;
    while (digits < piece.size() && is_hex_digit(piece[digits])) ++digits;
    if (digits == 0) continue;
    std::uint32_t value = 0;
    const auto [ptr, error] = std::from_chars(piece.data(), piece.data() + digits, value, 16);
    // A number above 32 bits, such as 0x1FFFFFFFF, is refused here instead of being cut short.
    if (error != std::errc() || ptr != piece.data() + digits) continue;
    return value;
  }
  return std::nullopt;
}

PlanSetting plan_setting_of(int exit_code, std::string_view text) {
  // powercfg exits with 1 for a setting the plan does not have; a child that could not start, or was
  // stopped at its time limit, gives a negative code.
  if (exit_code > 0) return {PlanSetting::Read::not_in_plan};
  if (exit_code < 0) return {PlanSetting::Read::failed};
  const std::optional<std::uint32_t> ac = powercfg_ac_index(text);
  // A clean exit with no recognisable index counts as a failed read, not as 0.
  if (!ac) return {PlanSetting::Read::failed};
  return {PlanSetting::Read::value, *ac};
}

// The GUID decides first, so Balanced stays false whatever its name says. Other plans, Power saver
// included, fall through to the name; with neither GUID nor name the answer is false.
bool is_performance_plan(const std::optional<std::string>& guid, const std::optional<std::string>& name) {
  if (guid && guid->size() == kBalancedPlan.size()) {
    if (*guid == kBalancedPlan) return false;
    if (*guid == kHighPerformancePlan || *guid == kUltimatePlan) return true;
  }
  const std::string lower = base::to_lower_utf8(name.value_or(""));
  for (const std::string_view marker : kPerformanceNameMarkers) {
    if (lower.find(marker) != std::string::npos) return true;
  }
  return false;
}

std::string join_label_notes(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string text;
  for (const auto& [label, note] : pairs) {
    if (!text.empty()) text += "; ";
    text += label + " (" + note + ")";
  }
  return text;
}

}  // namespace vq::checks
