/*
 * Checks the capture list and the CSV export against a real folder. list_captures treats the files
 * as the truth: it adds, drops and converts entries until the index matches them, then returns
 * summaries with the newest id first. The export builds its text from the stored series, one row
 * for each frame time.
 */
#include "recorder/capture_list.h"

#include <gtest/gtest.h>

#include "base/gzip.h"
#include "capture_folder.h"
#include "recorder/capture_store.h"

namespace vq::recorder {
namespace {

using base::Json;
using CaptureList = testing::CaptureFolderTest;

Json capture_of(const std::string& id) {
  return {{"id", id}, {"name", id}, {"stats", {{"version", 6}, {"frames", 3}}}, {"events", Json::array()}};
}

std::vector<std::string> listed_ids(const Json& list) {
  std::vector<std::string> ids;
  for (const Json& summary : list) ids.push_back(summary["id"].get<std::string>());
  return ids;
}

TEST_F(CaptureList, NewestFirstAndTheIndexFollowsTheFolder) {
  // Written out of date order, so the expected result can come only from sorting the ids.
  for (const char* id : {"20261212_210000", "20261213_090000_Ranked", "20261201_000000"}) {
    ASSERT_FALSE(write_capture_gz(*recorder_, id, capture_of(id)));
  }
  EXPECT_EQ(listed_ids(list_captures(*recorder_)),
            (std::vector<std::string>{"20261213_090000_Ranked", "20261212_210000", "20261201_000000"}));

  // A file deleted by hand leaves the index; a file copied in joins it.
  std::filesystem::remove(folder() / "20261212_210000.json.gz");
  std::filesystem::copy_file(folder() / "20261201_000000.json.gz", folder() / "20261205_copia.json.gz");
  // A file that cannot be read is left out of the list and the index but stays on disk, so nothing
  // is lost by listing.
  put_file("20261206_roto.json.gz", "damaged");
  EXPECT_EQ(listed_ids(list_captures(*recorder_)),
            (std::vector<std::string>{"20261213_090000_Ranked", "20261205_copia", "20261201_000000"}));
  EXPECT_EQ(read_json_map(recorder_->index_path).size(), 3u);
  EXPECT_TRUE(std::filesystem::exists(folder() / "20261206_roto.json.gz"));
}

TEST_F(CaptureList, AnUncompressedCaptureIsListedAndConverted) {
  put_file(
      "20261101_100000.json",
      R"({"id": "20261101_100000", "name": "vieja", "stats": {"version": 5}, "ft": [16, 16, 16, 16, 16, 16, 16, 16, 16, 16]})");
  const Json list = list_captures(*recorder_);
  ASSERT_EQ(list.size(), 1u);
  // The ten frame times are just enough for stats to be computed, and the old version forces that.
  // The compressed file then replaces the plain one.
  EXPECT_EQ(list[0]["frames"], 10);
  EXPECT_FALSE(std::filesystem::exists(folder() / "20261101_100000.json"));
  EXPECT_TRUE(std::filesystem::exists(folder() / "20261101_100000.json.gz"));
  // A second listing, now from the converted file, must give the same summaries.
  EXPECT_EQ(list_captures(*recorder_), list);
}

TEST_F(CaptureList, CsvRowsFollowTheFrames) {
  Json capture = capture_of("c");
  capture["ft"] = Json::array({16.667, 16.6, 0});
  // Shorter than the frame times and with a null inside: both gaps become empty cells, as does the
  // whole cb column, which is not a list.
  capture["gb"] = Json::array({10.5, nullptr});
  capture["cb"] = "not a list";
  capture["il"] = Json::array({20, 21.25, 22});
  ASSERT_FALSE(write_capture_gz(*recorder_, "c", capture));
  // The time column is the running sum in seconds: 16.667 ms, then 33.267 ms, shown as 0.0167 and
  // 0.0333. The zero frame adds nothing and its rate, 1000 / 0, prints as inf. The text has no
  // final line break.
  EXPECT_EQ(export_capture_csv(*recorder_, "c"),
            "frame,tiempo_s,frametime_ms,fps,gpu_busy_ms,cpu_busy_ms,input_lag_ms\n"
            "0,0.0167,16.667,60.00,10.5,,20\n"
            "1,0.0333,16.6,60.24,,,21.25\n"
            "2,0.0333,0,inf,,,22");

  ASSERT_FALSE(write_capture_gz(*recorder_, "empty", capture_of("empty")));
  EXPECT_EQ(export_capture_csv(*recorder_, "empty"),
            "frame,tiempo_s,frametime_ms,fps,gpu_busy_ms,cpu_busy_ms,input_lag_ms");
  // An unknown capture gives no text, unlike one without frames, which still gives the header.
  EXPECT_FALSE(export_capture_csv(*recorder_, "none"));
}

TEST(CsvDownloadName, KeepsDotsAndSpacesButNoPathOrQuote) {
  // The slash, quote and colon are dropped without a replacement, so the letters around them close
  // up.
  EXPECT_EQ(csv_download_name("a/b\"c:d e.f_g-ñ"), "abcd e.f_g-ñ.csv");
}

}  // namespace
}  // namespace vq::recorder
