/*
 * Walks a table of thresholds from the highest tier down, with separate limits for processors and
 * cards.
 */
#include "ratings/tiers.h"

#include <array>

namespace vq::ratings {
namespace {

struct Tier {
  std::string_view name;
  double cpu_from;
  double gpu_from;
};

// Rows must stay in descending order, as the first threshold reached wins: 60 gives "Gama media"
// for a processor, "Gama alta" for a card.
constexpr std::array kTiers{
    Tier{"Entusiasta", 90, 75},
    Tier{"Gama alta", 78, 55},
    Tier{"Gama media-alta", 65, 40},
    Tier{"Gama media", 50, 28},
};
constexpr std::string_view kEntryTier = "Gama de entrada";

}  // namespace

std::string_view tier_name(ScoreTable table, double score) {
  for (const Tier& tier : kTiers) {
    if (score >= (table == ScoreTable::cpu ? tier.cpu_from : tier.gpu_from)) return tier.name;
  }
  return kEntryTier;
}

}  // namespace vq::ratings
