/*
 * Finds the first row with the id "render_workers", compares its current value with a target count
 * and rewrites its status, detail and action to match. The target is the user's choice for the
 * game or, failing that, the row's recommendation when it is a plain number. Without a row, a
 * readable value or a target, the checks stay untouched.
 */
#include "analysis/render_workers_row.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "common/check_rows.h"
#include "gamesettings/render_worker_check.h"

namespace vq::analysis {
namespace {

constexpr std::string_view kRowId = "render_workers";
constexpr std::string_view kHowText =
    "Elige el valor en la tarjeta «Hilos de render» del panel «Optimizar PC» y pulsa «Escribir solo este "
    "ajuste» (con el juego cerrado).";

// The game key read from info selects the entry in the choices; a game without a whole number
// there has no choice.
std::optional<std::int64_t> chosen_count(const base::Json& info, const base::Json& rwc_choice) {
  const std::string game = base::json_get_text(base::json_get_object(info, "gamecfg"), "game");
  return base::json_int(base::json_member(rwc_choice, game));
}

// std::from_chars accepts neither leading white space nor a plus sign, so both are removed first.
// The whole text must be consumed: " +8 " gives 8, while "8 hilos" gives nothing.
std::optional<double> decimal_text(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> current_value(const base::Json& row) {
  const base::Json* value = base::json_member(row, "value");
  if (value == nullptr) return std::nullopt;
  if (value->is_string()) return decimal_text(value->get_ref<const std::string&>());
  if (const std::optional<std::int64_t> whole = base::json_int(value)) return static_cast<double>(*whole);
  return std::nullopt;
}

std::string with_change_to(std::string_view detail, std::int64_t target, bool chosen) {
  return fmt::format("{} «Optimizar» lo cambia a {}{}.", detail, target,
                     chosen ? " (el valor que elegiste)" : "");
}

// Converting a double outside the range of the integer type is undefined in C++, so the limits and
// NaN are handled before the cast. Within the range the fraction is cut off: 7.9 becomes 7.
std::int64_t saturated(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

}  // namespace

void judge_render_workers_row(base::Json& checks, const base::Json& info, const base::Json& rwc_choice) {
  if (!checks.is_array()) return;
  base::Json* row = nullptr;
  for (base::Json& each : checks) {
    if (base::json_text(base::json_member(each, "id")) == kRowId) {
      row = &each;
      break;
    }
  }
  if (row == nullptr) return;
  const std::optional<double> current = current_value(*row);
  if (!current) return;
  const std::optional<std::int64_t> choice = chosen_count(info, rwc_choice);
  std::optional<std::int64_t> target = choice;
  if (!target) {
    const std::optional<std::string_view> rec = base::json_text(base::json_member(*row, "rec"));
    // Only a plain count is a target; a recommendation in words is not.
    const bool digits_only = rec && !rec->empty() && std::all_of(rec->begin(), rec->end(), [](char c) {
                               // Signs, spaces and decimal points disqualify the text, so "8" can
                               // be a target but "8.0" or "6-8" cannot.
                               return c >= '0' && c <= '9';
                             });
    if (digits_only) target = base::parse_digits(*rec);
  }
  if (!target) return;
  const std::string status = base::json_get_text(*row, "status");
  // Compared as whole numbers, so a value of "8.0" reaches a target of 8.
  const bool reached = saturated(*current) == *target;
  // A green row with value 6 and target 8 turns yellow and its detail gains the sentence naming 8.
  // A yellow or red row without a user choice keeps its detail.
  if (!reached && status == "green") {
    (*row)["status"] = "yellow";
    (*row)["detail"] = with_change_to(base::json_get_text(*row, "detail"), *target, choice.has_value());
  } else if (choice) {
    // A yellow or red row names the check's recommendation as what Optimizar writes, and a row whose
    // value is the choice would still say it is to be changed.
    const std::string detail = gamesettings::without_change_sentence(base::json_get_text(*row, "detail"));
    (*row)["detail"] = reached ? detail : with_change_to(detail, *target, true);
  }
  // Reaching the target lifts a yellow row to green, but a red one stays red.
  if (reached && status != "red") (*row)["status"] = "green";
  (*row)["action"] = common::make_info_action(kHowText);
}

}  // namespace vq::analysis
