/*
 * Gives the verdicts for the parts of a machine profile. Processor and graphics names are looked
 * up in the score tables and share model_rating, which brings the score down to ten; the memory
 * verdict is copied from ratings::memory_rating. Monitors fall into refresh bands, and adapters
 * are judged by kind first and link rate second. A missing model, refresh rate or wired link rate
 * gives a null score, not a low one.
 */
#include "hardware/profile_ratings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "base/json_lookup.h"
#include "base/rounding.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "ratings/tiers.h"

namespace vq::hardware {
namespace {

struct RefreshBand {
  double from_hz;
  double score_of_100;
  std::string_view note;
};

constexpr std::string_view kCompetitiveNote = "Alta frecuencia: ideal para competitivo";
// Fastest first: monitor_rating takes the first band reached, so another order would hide the
// higher ones.
constexpr std::array kRefreshBands{
    RefreshBand{240, 100, kCompetitiveNote},
    RefreshBand{165, 90, kCompetitiveNote},
    RefreshBand{144, 80, kCompetitiveNote},
    RefreshBand{120, 65, "Bien"},
};
constexpr RefreshBand kSlowRefresh{0, 40,
                                   "60 Hz: un monitor de 144 Hz o más se nota muchísimo en un shooter"};

constexpr double kGigabitMbps = 1000;
constexpr std::string_view kWifiNote = "Wi-Fi: para jugar es mejor cable (menos jitter y pérdida)";
constexpr std::string_view kEthernetNote = "Ethernet";
constexpr std::string_view kSlowLinkNote = "Negoció a 100 Mbps: revisa el cable (Cat5e o mejor)";

// A table score of 87.46 becomes 8.7. The clamp and the rounding touch only the number; the class
// word comes from the unrounded score.
ModelRating model_rating(ratings::ScoreTable table, std::optional<double> found) {
  if (!found) return {nullptr, nullptr};
  const double s = *found;
  const double score = base::round_half_away(std::clamp(s / 10, 0.0, 10.0) * 10) / 10;
  return {base::json_number(score), std::string(ratings::tier_name(table, s))};
}

std::string text_or_empty(const base::Json& object, std::string_view key) {
  return std::string(base::json_text(base::json_member(object, key)).value_or(""));
}

// Runs of white space act as one separator and no piece is empty, which lets link_rate_mbps read a
// piece's first character unchecked.
std::vector<std::string> white_space_pieces(std::string_view text) {
  std::vector<std::string> pieces;
  std::string current;
  for (const char32_t c : base::decode_utf8(text)) {
    if (base::is_white_space(c)) {
      if (!current.empty()) pieces.push_back(std::move(current));
      current.clear();
    } else {
      base::append_utf8(current, c);
    }
  }
  if (!current.empty()) pieces.push_back(std::move(current));
  return pieces;
}

}  // namespace

ModelRating cpu_rating(std::string_view raw_name) {
  return model_rating(ratings::ScoreTable::cpu, ratings::model_score(ratings::ScoreTable::cpu, raw_name));
}

ModelRating gpu_rating(std::string_view name, ratings::VramSize vram) {
  return model_rating(ratings::ScoreTable::gpu, ratings::model_score(ratings::ScoreTable::gpu, name, vram));
}

MemoryVerdict memory_verdict(const ratings::MemoryFacts& facts) {
  const base::Json rating = ratings::memory_rating(facts);
  const auto copy = [&](std::string_view key) {
    const base::Json* value = base::json_member(rating, key);
    return value ? *value : base::Json(nullptr);
  };
  // The order follows MemoryVerdict's fields, so the rating's `items` become `notes`.
  return {copy("score"), copy("label"), copy("items")};
}

PartVerdict monitor_rating(const base::Json& max_hz) {
  const auto hz = base::json_double(&max_hz);
  // Zero counts as an unread rate; otherwise it would be scored as a slow monitor.
  if (!hz || *hz == 0) return {nullptr, {}};
  for (const RefreshBand& band : kRefreshBands) {
    // Limits are exact: 143.9 Hz misses the 144 band and scores 6.5.
    if (*hz >= band.from_hz) return {base::json_number(band.score_of_100 / 10), std::string(band.note)};
  }
  return {base::json_number(kSlowRefresh.score_of_100 / 10), std::string(kSlowRefresh.note)};
}

std::optional<double> link_rate_mbps(std::string_view speed) {
  const std::vector<std::string> pieces = white_space_pieces(base::to_lower_utf8(speed));
  if (pieces.size() < 2) return std::nullopt;
  double value = 0;
  const std::string& number = pieces[0];
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The number must fill its whole piece, so "2,5 Gbps" with a comma is refused and not read as 2.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  const char unit = pieces[1][0];
  // "2.5 Gbps" gives 2500, "100 Mbps" gives 100 and "512 Kbps" gives 0.512.
  return value * (unit == 'g' ? 1000.0 : unit == 'm' ? 1.0 : 0.001);
}

PartVerdict network_rating(const base::Json& adapter) {
  const std::string desc = base::to_lower_utf8(text_or_empty(adapter, "desc"));
  const bool wifi = text_or_empty(adapter, "ndis").find("802.11") != std::string::npos ||
                    desc.find("wireless") != std::string::npos || desc.find("wi-fi") != std::string::npos;
  // Decided before the speed is read, so a gigabit Wi-Fi link also scores 5.
  if (wifi) return {5, std::string(kWifiNote)};
  const auto rate = link_rate_mbps(text_or_empty(adapter, "speed"));
  if (!rate) return {nullptr, {}};
  if (*rate >= kGigabitMbps) return {10, std::string(kEthernetNote)};
  return {6, std::string(kSlowLinkNote)};
}

}  // namespace vq::hardware
