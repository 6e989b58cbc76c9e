/*
 * Checks when capture_stats trusts the stored figures and when it computes them again. Current
 * stats in a compressed file pass through untouched. An old version or an uncompressed file leads
 * to a recomputation, a new compressed file and a refreshed index entry. The path also matters,
 * because the file's name overrides the id stored inside.
 */
#include "recorder/capture_stats.h"

#include <gtest/gtest.h>

#include "base/gzip.h"
#include "capture_folder.h"
#include "recorder/capture_store.h"

namespace vq::recorder {
namespace {

using base::Json;
using CaptureStats = testing::CaptureFolderTest;

// The stored count of 1 contradicts the twelve frame times, so a result of 12 proves that the
// stats were recomputed.
Json capture_with_frames(int version) {
  Json ft = Json::array();
  for (int i = 0; i < 12; ++i) ft.push_back(i == 5 ? Json(40) : Json(10.5));
  return {{"id", "cap"},
          {"name", "n"},
          {"stats", {{"version", version}, {"frames", 1}}},
          {"ft", ft},
          {"gb", Json::array({1, "x", nullptr})},
          {"il", Json::array({nullptr, 20, 30.5})}};
}

TEST_F(CaptureStats, CurrentStatsOfACompressedFileAreKept) {
  const Json capture = capture_with_frames(6);
  EXPECT_EQ(capture_stats(*recorder_, capture, folder() / "cap.json.gz"), capture);
  // The path names no real file here, so any write would show up as a new file or index.
  EXPECT_FALSE(std::filesystem::exists(folder() / "cap.json.gz"));
  EXPECT_FALSE(std::filesystem::exists(recorder_->index_path));
}

TEST_F(CaptureStats, OldStatsAreRecomputedAndWrittenBack) {
  // Two separate reasons to recompute: an old version in a compressed file, and a current version
  // in an uncompressed one. Both end in cap.json.gz.
  for (const auto& [version, file] : {std::pair{5, "cap.json.gz"}, std::pair{6, "cap.json"}}) {
    const Json out = capture_stats(*recorder_, capture_with_frames(version), folder() / file);
    EXPECT_EQ(out["stats"]["version"], 6);
    EXPECT_EQ(out["stats"]["frames"], 12);
    // The longest frame was stored as an integer and stays one; so does the longest input lag.
    EXPECT_TRUE(out["stats"]["ft_max"].is_number_integer());
    EXPECT_EQ(out["stats"]["ft_max"], 40);
    EXPECT_EQ(out["stats"]["il_max"], 30.5);
    // The gb series has one number for twelve frames, too few for a figure about the GPU.
    EXPECT_FALSE(out["stats"].contains("gpu_bound_pct"));
    const auto stored = base::gunzip(folder() / "cap.json.gz");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, out);
    EXPECT_EQ(read_json_map(recorder_->index_path)["cap"]["frames"], 12);
  }
}

TEST_F(CaptureStats, ACopiedFileKeepsItsOwnName) {
  // The capture says "cap" but its file says "cap_copia". Writing under the inner id would create
  // or overwrite the original's file.
  const Json out = capture_stats(*recorder_, capture_with_frames(5), folder() / "cap_copia.json.gz");
  EXPECT_EQ(out["id"], "cap_copia");
  EXPECT_TRUE(std::filesystem::exists(folder() / "cap_copia.json.gz"));
  EXPECT_FALSE(std::filesystem::exists(folder() / "cap.json.gz"));
  EXPECT_EQ(read_json_map(recorder_->index_path)["cap_copia"]["id"], "cap_copia");
  // The id is corrected even when the stats are current.
  EXPECT_EQ(capture_stats(*recorder_, capture_with_frames(6), folder() / "otra.json.gz")["id"], "otra");
}

TEST_F(CaptureStats, DamagedOrShortSeriesGiveNoStats) {
  Json few = capture_with_frames(5);
  // Three frames are below the ten that stats need, so the old figures give way to null instead of
  // lingering.
  few["ft"] = Json::array({16, 16, 16});
  EXPECT_TRUE(capture_stats(*recorder_, few, folder() / "cap.json.gz")["stats"].is_null());

  Json foreign = capture_with_frames(5);
  foreign["ft"] = "not a list";
  EXPECT_TRUE(capture_stats(*recorder_, foreign, folder() / "cap.json.gz")["stats"].is_null());

  Json none = capture_with_frames(5);
  none["ft"] = Json::array();  // nothing to recompute; written back all the same
  // Removes the file written by the calls above, so its presence afterwards shows that this call
  // wrote it.
  std::filesystem::remove(folder() / "cap.json.gz");
  EXPECT_EQ(capture_stats(*recorder_, none, folder() / "cap.json.gz")["stats"]["version"], 5);
  EXPECT_TRUE(std::filesystem::exists(folder() / "cap.json.gz"));

  // A capture that is not an object comes back unchanged.
  EXPECT_EQ(capture_stats(*recorder_, Json::array({1}), folder() / "a.json"), Json::array({1}));
}

}  // namespace
}  // namespace vq::recorder
