/*
 * Follows a finished recording from its raw series to the file on disk. The first tests call
 * build_capture directly and check the Json it makes: rounding, nulls, key order and sensor
 * figures. The later ones go through stop_recording, which signals the callback, writes the
 * capture, updates the index and the last capture, and then thins old files to the size limit. The
 * fixed start time makes the ids and default names predictable.
 */
#include "recorder/capture_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "base/gzip.h"
#include "capture_folder.h"
#include "core/local_time.h"
#include "recorder/capture_store.h"

namespace vq::recorder {
namespace {

using base::Json;
using testing::CaptureFolderTest;

// Expected ids and names are formatted from this value in local time too, so the tests hold in
// whatever time zone they run.
constexpr double kStart = 1.8e9;
constexpr float kNaN = NAN;

std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Builds series of equal length with gaps on purpose: gb has a reading in the even frames, cb and
// cw have none. NaN marks a missing reading. Zero frames gives empty series.
Recording recording_of(std::string name, std::size_t frames) {
  Recording r;
  r.name = std::move(name);
  r.start_time = kStart;
  for (std::size_t i = 0; i < frames; ++i) {
    r.ft.push_back(16.6666660308838f);
    r.gb.push_back(i % 2 == 0 ? 12.0f : kNaN);
    r.cb.push_back(kNaN);
    r.cw.push_back(kNaN);
    r.il.push_back(23.456f);
  }
  return r;
}

TEST(FileSafeName, RunsOfOtherCharactersBecomeOneUnderscore) {
  // A run of rejected characters, such as the colon and space in "Ranked: map #2", collapses to a
  // single underscore, whereas underscores already in the name are kept one for one. Letters
  // outside ASCII survive.
  const std::pair<const char*, const char*> cases[] = {
      {"Ranked: map #2", "Ranked_map_2"}, {"a__b", "a__b"}, {"é-ñ", "é-ñ"}, {" x ", "_x_"}, {"../..", "_"}};
  for (const auto& [name, safe] : cases) EXPECT_EQ(file_safe_name(name), safe) << name;
}

TEST(BuildCapture, SeriesAreRoundedAndMissingReadingsAreNull) {
  Recording r = recording_of("", 12);
  r.lat = {10.0f, 20.5f};
  const Json c = build_capture(r, "id1", true);
  // The order of the keys is part of the check. The cb series stays although it has no reading,
  // while cw is left out when it has none.
  EXPECT_EQ(keys_of(c),
            (std::vector<std::string>{"id", "name", "date", "duration_set", "duration", "stopped_manually",
                                      "stats", "sensor_stats", "present_modes", "events", "context",
                                      "latency_avg", "ft", "gb", "cb", "vq_active", "il", "sensors"}));
  // Frame times keep three decimals and input lag two, so 16.66667 is stored as 16.667 and 23.456
  // as 23.46.
  EXPECT_EQ(c["ft"][0], 16.667);
  EXPECT_EQ(c["il"][0], 23.46);
  EXPECT_EQ(c["gb"][0], 12.0);
  EXPECT_TRUE(c["gb"][1].is_null());
  EXPECT_TRUE(c["cb"][3].is_null());
  // The mean of the two latencies, (10 + 20.5) / 2.
  EXPECT_EQ(c["latency_avg"], 15.25);
  // An empty name is replaced by one made from the start time.
  EXPECT_EQ(c["name"], core::format_local_time(kStart, "Captura %d/%m %H:%M:%S"));
  EXPECT_EQ(c["date"], core::format_local_time(kStart, "%Y-%m-%d %H:%M:%S"));
  // Without samples there is no last time to take, and the duration is 0.
  EXPECT_EQ(c["duration"], 0);
  EXPECT_EQ(c["stats"]["frames"], 12);
  EXPECT_EQ(c["stats"]["il_max"], 23.46);

  // A single reading is enough to bring the whole cw series into the capture.
  r.cw[4] = 1.0f;
  EXPECT_EQ(build_capture(r, "id1", true)["cw"][4], 1.0);
}

TEST(BuildCapture, SensorStatsAndDurationComeFromTheSamples) {
  Recording r = recording_of("x", 0);
  // The null is skipped rather than counted as zero, so the average is (61 + 65.5 + 65.5) / 3 =
  // 64. The gpu_temp sensor never has a number and gets no entry.
  for (const Json& temp : {Json(61), Json(65.5), Json(nullptr), Json(65.5)}) {
    r.samples.push_back({{"t", 1.25}, {"cpu_temp", temp}, {"gpu_temp", nullptr}});
  }
  // An element that is not an object must be passed over without spoiling the figures of the
  // others.
  r.samples.push_back("not a sample");
  r.samples.push_back({{"t", 12.34}});
  const Json c = build_capture(r, "id", false);
  EXPECT_EQ(c["sensor_stats"], (Json{{"cpu_temp", {{"avg", 64.0}, {"max", 65.5}, {"min", 61}}}}));
  // The smallest reading keeps the integer type it was sampled with, which a plain comparison with
  // 61 would not show.
  EXPECT_TRUE(c["sensor_stats"]["cpu_temp"]["min"].is_number_integer());
  // The time of the last sample, 12.34, rounded to one decimal.
  EXPECT_EQ(c["duration"], 12.3);
  EXPECT_TRUE(c["stats"].is_null());
  EXPECT_TRUE(c["latency_avg"].is_null());
  EXPECT_FALSE(c.contains("cw"));

  // The last sample decides even when its time is lower than an earlier one: 7 replaces 12.34 and
  // remains an integer. A time that is not a number gives null.
  r.samples.push_back({{"t", 7}});
  EXPECT_TRUE(build_capture(r, "id", false)["duration"].is_number_integer());
  r.samples.push_back({{"t", "?"}});
  EXPECT_TRUE(build_capture(r, "id", false)["duration"].is_null());
}

using StopRecording = CaptureFolderTest;

TEST_F(StopRecording, SavesTheCaptureAndRemembersIt) {
  // The callback holds a reference to this vector, which outlives both stops below.
  std::vector<std::string> heard;
  *recorder_->callback.lock() = [&heard](std::string_view text) { heard.emplace_back(text); };
  const Json reply = stop_recording(*recorder_, recording_of("Ranked: map #2", 20), true);
  // The id joins the start time and the file-safe name, while the message and the stored name keep
  // the text as it was typed.
  const std::string id = core::format_local_time(kStart, "%Y%m%d_%H%M%S") + "_Ranked_map_2";
  EXPECT_EQ(reply,
            (Json{{"ok", true}, {"msg", "Captura guardada: Ranked: map #2 (20 cuadros)."}, {"id", id}}));
  EXPECT_EQ(heard, std::vector<std::string>{"stop"});
  const auto stored = base::gunzip(folder() / (id + ".json.gz"));
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["stopped_manually"], true);
  EXPECT_EQ(read_json_map(recorder_->index_path)[id]["frames"], 20);
  // The shared state remembers the saved capture in short form.
  EXPECT_EQ(recorder_->state.lock()->last, (Json{{"id", id}, {"name", "Ranked: map #2"}, {"frames", 20}}));

  const Json empty = stop_recording(*recorder_, recording_of("", 0), false);
  EXPECT_EQ(empty["msg"], "Captura guardada: " + core::format_local_time(kStart, "Captura %d/%m %H:%M:%S") +
                              " (0 cuadros).");
}

// The stop's signal comes first, so a failing one must not cost the recording.
TEST_F(StopRecording, ASignalThatFailsLosesNoCapture) {
  *recorder_->callback.lock() = [](std::string_view) { throw std::runtime_error("sin sonido"); };
  // The callback throws before anything is written, so this passes only if stop_recording contains
  // the exception and carries on to the save.
  const Json reply = stop_recording(*recorder_, recording_of("Tras el fallo", 5), true);
  ASSERT_EQ(reply["ok"], true);
  EXPECT_TRUE(base::gunzip(folder() / (reply["id"].get<std::string>() + ".json.gz")));
}

TEST_F(StopRecording, SizeLimitDeletesTheOldestButKeepsThree) {
  struct Case {
    std::int64_t max_mb;
    std::vector<std::size_t> old_kib;  // the older captures, oldest first
    std::size_t deleted;
  };
  // In the first case the old files add up to 1200 KiB, over the 1024 allowed, and dropping the
  // 700 KiB one leaves 500 plus the new capture. In the second, five files shrink to three
  // although even those exceed a limit of 0.
  const Case cases[] = {{1, {700, 200, 200, 100}, 1},   // one deletion brings the folder under 1 MiB
                        {0, {1, 1, 1, 1}, 2},           // down to three files, the new one among them
                        {0, {1, 1}, 0},                 // three files are never thinned
                        {-4, {1, 1, 1}, 1},             // a negative limit counts as 0
                        {300, {1, 1, 1, 1, 1, 1}, 0}};  // under the limit
  for (const Case& c : cases) {
    // Files left by the previous case would count towards the size and the minimum of three.
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    Json index = Json::object();
    for (std::size_t i = 0; i < c.old_kib.size(); ++i) {
      // These ids sort before the new capture's id, and the files are also written in that order,
      // so 20000100 is the oldest.
      const std::string id = "2000010" + std::to_string(i);
      put_file(id + ".json.gz", std::string(c.old_kib[i] * 1024, 'x'));
      index[id] = Json::object();
    }
    // The index lists the old captures too, so a deletion that forgot their entries would show in
    // the size comparison below.
    save_capture_index(*recorder_, index);
    recorder_->captures_max_mb = c.max_mb;
    const Json reply = stop_recording(*recorder_, recording_of("", 10), true);
    const auto msg = reply["msg"].get<std::string>();
    const auto left = scan_capture_files(folder());
    EXPECT_EQ(left.size(), c.old_kib.size() + 1 - c.deleted) << c.max_mb;
    EXPECT_EQ(read_json_map(recorder_->index_path).size(), left.size()) << c.max_mb;
    EXPECT_TRUE(left.contains(reply["id"].get<std::string>()));
    if (c.deleted > 0) {
      EXPECT_FALSE(left.contains("20000100"));
      // One deletion reads in the singular.
      const std::string deleted = c.deleted == 1
                                      ? "Se borró 1 captura antigua"
                                      : "Se borraron " + std::to_string(c.deleted) + " capturas antiguas";
      // The message prints the limit as it was set, so the negative case reads -4 MB even though
      // it works as 0.
      EXPECT_TRUE(msg.ends_with(" " + deleted + " para no pasar de " + std::to_string(c.max_mb) + " MB."))
          << msg;
    } else {
      EXPECT_TRUE(msg.ends_with("cuadros).")) << msg;
    }
  }
}

TEST_F(StopRecording, AFailedWriteIsReportedAndDeletesNothing) {
  // With a limit of 0 a successful stop would thin these files. The failed one must return before
  // that step, or old captures would be lost with nothing saved in exchange.
  recorder_->captures_max_mb = 0;
  for (const char* id : {"a", "b", "c", "d"}) put_file(std::string(id) + ".json.gz", "old");
  // A folder where the capture file should go makes the write fail.
  const std::string id = core::format_local_time(kStart, "%Y%m%d_%H%M%S");
  std::filesystem::create_directories(folder() / (id + ".json.gz") / "inside");
  const Json reply = stop_recording(*recorder_, recording_of("", 10), false);
  EXPECT_EQ(reply["ok"], false);
  EXPECT_TRUE(reply["msg"].get<std::string>().starts_with("No se pudo guardar la captura: ")) << reply["msg"];
  EXPECT_FALSE(reply.contains("id"));
  // The four old files, plus the blocking folder, which the scan counts by its name.
  EXPECT_EQ(scan_capture_files(folder()).size(), 5u);
  // A capture that was not saved must not be remembered as the last one.
  EXPECT_TRUE(recorder_->state.lock()->last.is_null());
}

}  // namespace
}  // namespace vq::recorder
