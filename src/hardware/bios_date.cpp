/*
 * Reads a calendar date out of a JSON value and offers the checks, formatting and day count that
 * go with it. The first ten characters are tried against a fixed list of strict forms; if none
 * gives a valid date, a looser search runs over the whole trimmed text. Both routes end in the
 * same validity check, so a parsed date is a real calendar day. The compiled patterns are built
 * once and shared by later calls.
 */
#include "hardware/bios_date.h"

#include <fmt/format.h>

#include <array>
#include <charconv>

#include "base/civil_time.h"
#include "base/json_tree.h"
#include "base/pattern.h"
#include "base/py_json.h"
#include "base/unicode.h"
#include "base/utf8.h"

namespace vq::hardware {
namespace {

using base::Json;

// The head of a date text that the anchored forms must consume whole.
constexpr std::size_t kHeadCharacters = 10;

constexpr std::string_view kYear = "(\\d\\d\\d\\d)";
// Two-digit months stand before the single digit, so that "12" is taken as twelve and not as 1
// with a 2 left over.
constexpr std::string_view kMonth = "(1[0-2]|0[1-9]|[1-9])";
// The last alternative accepts a day padded with a space, as in "01/ 5/2024"; group_number trims
// it to 5.
constexpr std::string_view kDay = "(3[01]|[12]\\d|0[1-9]|[1-9]| [1-9])";

// The order is used as an index: date_from_head stores year, month and day at 0, 1 and 2 by
// casting these values.
enum class Field { year, month, day };

// One anchored form: its template and which field each of its three groups holds.
struct DateForm {
  std::string_view layout;
  std::array<Field, 3> fields;
};

// Month first stands before day first, so "03/04/2024" is read as March 4. "25/12/2024" does not
// fit the month-first form, as 25 is no month, and the last form reads it as December 25.
constexpr std::array kDateForms{
    DateForm{"^(?i){}-{}-{}", {Field::year, Field::month, Field::day}},
    DateForm{"^(?i){}/{}/{}", {Field::year, Field::month, Field::day}},
    DateForm{"^(?i){}{}{}", {Field::year, Field::month, Field::day}},
    DateForm{"^(?i){}/{}/{}", {Field::month, Field::day, Field::year}},
    DateForm{"^(?i){}/{}/{}", {Field::day, Field::month, Field::year}},
};

std::string_view group_of(Field field) {
  switch (field) {
    case Field::year:
      return kYear;
    case Field::month:
      return kMonth;
    case Field::day:
      return kDay;
  }
  return {};
}

// Holds the patterns in the order of kDateForms; date_from_head uses one index for both.
const std::vector<base::Pattern>& date_form_patterns() {
  static const std::vector<base::Pattern> patterns = [] {
    std::vector<base::Pattern> out;
    for (const DateForm& form : kDateForms) {
      out.emplace_back(fmt::format(fmt::runtime(form.layout), group_of(form.fields[0]),
                                   group_of(form.fields[1]), group_of(form.fields[2])));
    }
    return out;
  }();
  return patterns;
}

const base::Pattern& loose_date_pattern() {
  static const base::Pattern pattern("(20\\d\\d)[-/.](\\d{1,2})[-/.](\\d{1,2})");
  return pattern;
}

// A group's text, trimmed, as a decimal number; 0 when missing or unreadable.
std::int64_t group_number(const std::optional<std::string>& group) {
  // Zero works as the failure value because is_valid_date rejects it as year, month and day alike.
  if (!group) return 0;
  const std::string_view text = base::trim_white_space(*group);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

std::optional<CalendarDate> date_of(std::int64_t year, std::int64_t month, std::int64_t day) {
  if (!is_valid_date(year, month, day)) return std::nullopt;
  return CalendarDate{static_cast<std::int32_t>(year), static_cast<std::uint32_t>(month),
                      static_cast<std::uint32_t>(day)};
}

std::optional<CalendarDate> date_from_head(std::string_view head) {
  const auto& patterns = date_form_patterns();
  for (std::size_t i = 0; i < kDateForms.size(); ++i) {
    const auto match = patterns[i].search(head);
    // The match must cover the whole head. From "2024-1-5 10:00" the head is "2024-1-5 1", whose
    // match ends after eight characters, so the strict form is refused and the loose search reads
    // 2024-01-05.
    if (!match || !(*match)[0] || (*match)[0]->size() != head.size()) continue;
    std::array<std::int64_t, 3> numbers{};  // year, month, day
    for (std::size_t g = 0; g < 3; ++g) {
      // Group 0 is the whole match, so the fields start at group 1.
      numbers[static_cast<std::size_t>(kDateForms[i].fields[g])] = group_number((*match)[g + 1]);
    }
    if (const auto date = date_of(numbers[0], numbers[1], numbers[2])) return date;
  }
  return std::nullopt;
}

bool is_leap_year(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The search resumes behind the inserted text, so a replacement is not scanned again. The searched
// text must not be empty, or the loop would not end.
void replace_every(std::string& text, std::string_view what, std::string_view with) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

bool is_valid_date(std::int64_t year, std::int64_t month, std::int64_t day) {
  constexpr std::array<std::int64_t, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it serves as an index into kDays. By the century rule February has
  // 28 days in 1900 and 29 in 2000.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const std::int64_t last =
      month == 2 && is_leap_year(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
  return day <= last;
}

std::optional<CalendarDate> parse_bios_date(const Json& value) {
  if (!base::json_truthy(value)) return std::nullopt;
  const std::string text = base::py_str(value);
  if (text.empty()) return std::nullopt;
  const std::string_view trimmed = base::trim_white_space(text);
  if (const auto date = date_from_head(base::utf8_prefix(trimmed, kHeadCharacters))) return date;
  // Only the first hit is judged; if its numbers form no valid date, the result is empty.
  const auto loose = loose_date_pattern().search(trimmed);
  if (!loose) return std::nullopt;
  return date_of(group_number((*loose)[1]), group_number((*loose)[2]), group_number((*loose)[3]));
}

// For March 7, 2024, the pattern "%d/%m/%Y" gives "07/03/2024". The inserted digits cannot form a
// new placeholder for the next step.
std::string format_date(const CalendarDate& date, std::string_view pattern) {
  std::string text(pattern);
  replace_every(text, "%Y", fmt::format("{:04}", date.year));
  replace_every(text, "%m", fmt::format("{:02}", date.month));
  replace_every(text, "%d", fmt::format("{:02}", date.day));
  return text;
}

// Subtracting two of these gives the days between dates: from 2024-02-28 to 2024-03-01 it is 2, as
// the leap day counts.
std::int64_t date_day_number(const CalendarDate& date) {
  return base::days_from_civil(date.year, static_cast<int>(date.month), static_cast<int>(date.day));
}

}  // namespace vq::hardware
