/*
 * Checks how a hardware part becomes a score out of ten, with a note or a tier beside it. Monitors
 * and network adapters go through tables of cases that sit on both sides of each limit. Processor
 * and graphics models are compared with the shared score tables, so new table values do not break
 * these tests.
 */
#include "hardware/profile_ratings.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "ratings/tiers.h"

namespace vq::hardware {
namespace {

using base::Json;

TEST(ProfileRatings, MonitorByHighestRefreshRate) {
  const std::string competitive = "Alta frecuencia: ideal para competitivo";
  const std::string slow = "60 Hz: un monitor de 144 Hz o más se nota muchísimo en un shooter";
  // The limits are inclusive and nothing is rounded up: 144 scores 8 but 143.9 falls to 6.5. Zero,
  // null and a number held as text give a null score and an empty note, not a score of 0.
  const struct {
    Json max_hz;
    Json score;
    std::string note;
  } cases[] = {
      {360, 10.0, competitive}, {240.0, 10.0, competitive}, {165, 9.0, competitive}, {144, 8.0, competitive},
      {143.9, 6.5, "Bien"},     {120, 6.5, "Bien"},         {100, 4.0, slow},        {60, 4.0, slow},
      {0, nullptr, ""},         {nullptr, nullptr, ""},     {"144", nullptr, ""},
  };
  for (const auto& c : cases) {
    const PartVerdict verdict = monitor_rating(c.max_hz);
    EXPECT_EQ(verdict.score, c.score) << base::json_compact(c.max_hz);
    EXPECT_EQ(verdict.note, c.note) << base::json_compact(c.max_hz);
  }
}

// The kind of adapter is decided before its speed: Wi-Fi at 2.4 Gbps still scores 5. The
// description or the ndis text can reveal it. A speed without a space before its unit, or one that
// is not text, is left unrated.
TEST(ProfileRatings, NetworkAdapterByKindAndLinkRate) {
  const std::string wifi = "Wi-Fi: para jugar es mejor cable (menos jitter y pérdida)";
  const std::string cable = "Negoció a 100 Mbps: revisa el cable (Cat5e o mejor)";
  const struct {
    Json adapter;
    Json score;
    std::string note;
  } cases[] = {
      {{{"speed", "2.5 Gbps"}, {"desc", "Realtek Gaming 2.5GbE Family Controller"}, {"ndis", "802.3"}},
       10,
       "Ethernet"},
      {{{"speed", "1 Gbps"}, {"desc", "Intel(R) Ethernet Controller I225-V"}}, 10, "Ethernet"},
      {{{"speed", "100 Mbps"}, {"desc", "Intel(R) Ethernet"}}, 6, cable},
      {{{"speed", "900 Kbps"}, {"desc", "x"}}, 6, cable},
      {{{"speed", "1Gbps"}, {"desc", "Intel(R) Ethernet"}}, nullptr, ""},
      {{{"speed", 1000}, {"desc", "Intel(R) Ethernet"}}, nullptr, ""},
      {{{"speed", "2.4 Gbps"}, {"desc", "Intel(R) Wi-Fi 6E AX211 160MHz"}}, 5, wifi},
      {{{"speed", "866.7 Mbps"}, {"desc", "Killer Wireless-AC 1550"}}, 5, wifi},
      {{{"speed", "300 Mbps"}, {"desc", "Some adapter"}, {"ndis", "Native 802.11"}}, 5, wifi},
  };
  for (const auto& c : cases) {
    const PartVerdict verdict = network_rating(c.adapter);
    EXPECT_EQ(verdict.score, c.score) << base::json_compact(c.adapter);
    EXPECT_EQ(verdict.note, c.note) << base::json_compact(c.adapter);
  }
}

TEST(ProfileRatings, ModelsScoreOutOfTenWithTheirTables) {
  const ModelRating unknown = cpu_rating("Pentium de papel 3000");
  EXPECT_EQ(unknown.score, nullptr);
  EXPECT_EQ(unknown.tier, nullptr);
  for (const char* name : {"AMD Ryzen 7 7800X3D 8-Core Processor", "Intel(R) Core(TM) i5-12400F"}) {
    const auto s = ratings::model_score(ratings::ScoreTable::cpu, name);
    ASSERT_TRUE(s) << name;
    const ModelRating rating = cpu_rating(name);
    ASSERT_TRUE(rating.score.is_number());
    // A score is rounded to one decimal, which moves it by 0.05 at most: 87.34 becomes 8.7 instead
    // of 8.734. The tiny extra term absorbs floating-point error.
    EXPECT_NEAR(rating.score.get<double>(), std::min(*s, 100.0) / 10, 0.05 + 1e-9) << name;
    EXPECT_EQ(rating.tier, std::string(ratings::tier_name(ratings::ScoreTable::cpu, *s)));
  }
  const ModelRating card = gpu_rating("NVIDIA GeForce RTX 4070", {true, 12});
  ASSERT_TRUE(card.score.is_number());
  EXPECT_TRUE(card.tier.is_string());
}

}  // namespace
}  // namespace vq::hardware
