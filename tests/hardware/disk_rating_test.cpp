/*
 * Checks how a disk gets its score and its Spanish note, and how the result for one drive letter
 * is merged into the stored results. The rating cases sit in one table of disk, result and
 * expected output, while the merge test feeds each returned object into further calls.
 */
#include "hardware/disk_rating.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "hardware/disk_results.h"

namespace vq::hardware {
namespace {

using base::Json;

struct RatingCase {
  Json disk;
  Json result;
  Json score;
  const char* note;
};

// The pair 450 and 449.9 pins a boundary: 450 still scores 7.0 and 449.9 drops to 3.0, although
// the bus says NVMe in both. With neither a speed nor a known type the score is null and the note
// empty.
TEST(DiskRating, MeasuredSpeedComesBeforeTheType) {
  const RatingCase cases[] = {
      {Json::object(), {{"seq_read", 5000}}, 10.0, "NVMe muy rápido"},
      {Json::object(), {{"seq_read", 3200}}, 9.3, "NVMe rápido"},
      {Json::object(), {{"seq_read", 1500.0}}, 8.5, "NVMe rápido"},
      {{{"bus", "NVMe"}}, {{"seq_read", 450}}, 7.0, "SSD SATA"},
      {{{"bus", "NVMe"}}, {{"seq_read", 449.9}}, 3.0, "Lento: texturas tardías y tirones al cargar"},
      // A zero or missing speed falls back to the type.
      {{{"bus", "nvme"}}, {{"seq_read", 0}}, 9.0, "NVMe"},
      {{{"bus", "NVMe"}}, {{"seq_read", nullptr}}, 9.0, "NVMe"},
      {{{"bus", "SATA"}, {"media", "ssd"}}, nullptr, 7.0, "SSD SATA"},
      {{{"bus", "SATA"}, {"media", "HDD"}},
       Json::array(),
       3.0,
       "Disco mecánico: tirones y texturas tardías en VQ"},
      {{{"bus", "SATA"}, {"media", "Unspecified"}}, nullptr, nullptr, ""},
      {Json("not a disk"), Json("not a result"), nullptr, ""},
  };
  for (const RatingCase& c : cases) {
    const DiskRating rating = disk_rating(c.disk, c.result);
    EXPECT_EQ(rating.score, c.score) << base::json_compact(c.disk) << " " << base::json_compact(c.result);
    EXPECT_EQ(rating.note, c.note) << base::json_compact(c.disk) << " " << base::json_compact(c.result);
  }
}

// The key order is part of the contract, so Json must keep insertion order: D has to land after E,
// and C has to stay first when replaced. Stored results that are not an object, here an array, are
// dropped and a new object begun.
TEST(DiskResults, ANewLetterIsAddedAtTheEndAndAnOldOneReplacedInPlace) {
  const Json result_d = {{"seq_read", 1.0}};
  Json results = with_disk_result(Json::array({1, 2}), "D", result_d);
  EXPECT_EQ(results, Json({{"D", result_d}}));
  results = with_disk_result(Json({{"C", 1}, {"E", 2}}), "C", result_d);
  EXPECT_EQ(results.begin().key(), "C");
  EXPECT_EQ(results["C"], result_d);
  results = with_disk_result(results, "D", 3);
  EXPECT_EQ((--results.end()).key(), "D");
}

}  // namespace
}  // namespace vq::hardware
