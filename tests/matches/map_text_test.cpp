/*
 * Checks the way from text read off the screen to a recognised map. A line is normalised, scored
 * against the known names, and its points are added to that map's votes until two points confirm
 * it; recognise_map runs this loop over captured frames. FakeScreen stands in for screen, text
 * recogniser and clock, so the runs need no real capture and take no real time. The last
 * recognised map is kept outside any object, together with its time.
 */
#include "matches/map_text.h"

#include <gtest/gtest.h>

#include <deque>

#include "matches/map_recognition.h"
#include "matches/ocr_map_table.h"

namespace vq::matches {
namespace {

TEST(MapText, LinesAreNormalisedOrSkipped) {
  // Spaces, accents and punctuation go and letters become capitals, so differently written lines
  // compare equal. The word count is kept beside the text, as it can no longer be told from it.
  EXPECT_EQ(normalise_map_text("Isla Rebirth")->text, "ISLAREBIRTH");
  EXPECT_EQ(normalise_map_text("  fortaleza de FORTUNE ")->words, 3u);
  EXPECT_EQ(normalise_map_text("Ñandú Área 99!")->text, "NANDUAREA99");
  EXPECT_EQ(normalise_map_text("Haven's Hollow")->text, "HAVENSHOLLOW");
  EXPECT_FALSE(normalise_map_text("HAJ"));
  EXPECT_FALSE(normalise_map_text("   "));
  EXPECT_FALSE(normalise_map_text("uno dos tres cuatro cinco seis siete"));
}

TEST(MapText, LinesScoreExactNearAndContainedNames) {
  struct Case {
    const char* line;
    const char* label;  // empty: nothing
    std::uint32_t points;
  };
  // Two points mean an exact name or a known alias, one point a name with a slip or one found
  // inside a longer line. HAJIM differs from HAJIN by one letter and still scores, but HAJIN
  // inside a sentence does not.
  const Case cases[] = {
      {"VERDANSK", "Verdansk", 2},
      {"Isla Rebirth", "Rebirth Island", 2},
      {"FORTALEZA DE FORTUNE", "Fortune's Keep", 2},
      {"VERDANSX", "Verdansk", 1},
      {"HAJIM", "Hajin", 1},
      {"bienvenido a la zona hajin", "", 0},               // HAJIN is too short to be looked for inside
      {"bienvenido a la zona zodiac", "Zodiac", 1},        // contained
      {"zona de verdansk con amigos hoy", "Verdansk", 1},  // 6 words: contained only
      {"uno dos tres cuatro cinco seis VERDANSK", "", 0},  // 7 words
      {"nada que ver", "", 0},
  };
  for (const Case& c : cases) {
    const std::optional<LineScore> score = score_map_line(c.line);
    // Zero points mean that there is no score at all, so the loop moves on before it would read
    // the empty result.
    if (c.points == 0) {
      EXPECT_FALSE(score) << c.line;
      continue;
    }
    ASSERT_TRUE(score) << c.line;
    EXPECT_EQ(score->label, c.label) << c.line;
    EXPECT_EQ(score->points, c.points) << c.line;
  }
}

TEST(MapText, VotesConfirmAMapAtTwoPoints) {
  MapVotes votes;
  const std::vector<std::string> near_verdansk{"VERDANSX"};
  const std::vector<std::string> near_hajin{"HAJIM"};
  // Each near match is worth one point. Votes are kept for each map, otherwise the HAJIM line
  // would already bring the total to two and confirm a map.
  EXPECT_FALSE(votes.add(near_verdansk));
  EXPECT_FALSE(votes.add(near_hajin));
  EXPECT_EQ(votes.add(near_verdansk), "Verdansk");
}

TEST(MapText, EditDistance) {
  EXPECT_EQ(edit_distance("", "abc"), 3u);
  EXPECT_EQ(edit_distance("kitten", "sitting"), 3u);
  EXPECT_EQ(edit_distance("HAJIM", "HAJIN"), 1u);
}

TEST(MapText, DownscalingPacksTheRegionThenHalvesIt) {
  // 3 × 2 pixels inside rows of 4.
  std::vector<std::uint8_t> pixels(4 * 2 * 4, 0);
  // Each byte holds its own index, so a value in the result tells which source byte it came from.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i);
  Picture packed = downscale_frame(pixels, 4, 3, 2, 10);
  ASSERT_EQ(packed.pixels.size(), 24u);
  // The packed row is 3 × 4 = 12 bytes long and the source row 4 × 4 = 16, so byte 12 of the
  // result must be byte 16 of the source.
  EXPECT_EQ(packed.pixels[12], 16);  // the second row starts at the stride
  Picture halved = downscale_frame(pixels, 4, 3, 2, 2);
  // A width of 3 is over the limit of 2 and is halved to 1, dropping the odd column. The pixel
  // left is the mean of a 2 × 2 block, per channel: 40 / 4 = 10.
  EXPECT_EQ(halved.width, 1u);
  EXPECT_EQ(halved.height, 1u);
  EXPECT_EQ(halved.pixels[0], (0 + 4 + 16 + 20) >> 2);
  // 1056 is 55 % of 1920, and 432 is 40 % of 1080.
  EXPECT_EQ(frame_cut(1, 1920, 1080, 2000, 1600).width, 1056u);
  EXPECT_EQ(frame_cut(2, 1920, 1080, 2000, 1600).height, 432u);
  EXPECT_EQ(frame_cut(3, 1920, 1080, 2000, 1600).limit, 1600u);
}

TEST(RecognisedMap, AMapCountsFromItsRecognitionTimeOn) {
  store_recognised_map("Zodiac", 100.0);
  EXPECT_EQ(recognised_map(100.0), "Zodiac");
  // The time asked for is the earliest that counts, so a map recognised at 100 is not handed to a
  // match that asks from 101 on.
  EXPECT_FALSE(recognised_map(101.0));
  // The recogniser knows more names than the map table has rows; a map without its own row gets
  // the general id for its size.
  EXPECT_EQ(map_id_for_label("Haunted Hollow"), "otro_chico");
  EXPECT_EQ(map_id_for_label("Al Mazrah"), "otro_grande");
  EXPECT_EQ(ocr_map_table().size(), 16u);
}

// A screen whose frames carry the lines the test queues.
class FakeScreen : public ScreenAccess {
 public:
  bool supported = true;
  bool recogniser = true;
  std::deque<std::optional<std::uintptr_t>> monitors;
  std::deque<std::vector<std::string>> frames;
  int captures_started = 0;
  bool capture_fails = false;
  std::optional<std::uintptr_t> capture;
  std::chrono::steady_clock::time_point clock{};
  std::uint32_t last_width = 0;

  bool capture_supported() override { return supported; }
  bool open_recogniser() override { return recogniser; }
  std::optional<std::uint32_t> recogniser_max_dimension() override { return 4096; }
  std::optional<std::vector<std::string>> read_lines(const Picture& picture) override {
    last_width = picture.width;
    // An empty queue gives a successful reading without lines, not a failed one, so a run goes on.
    if (frames.empty()) return std::vector<std::string>{};
    auto lines = frames.front();
    frames.pop_front();
    return lines;
  }
  std::optional<std::uintptr_t> foreground_monitor(std::uint32_t) override {
    // Once the queued monitors are used up, the window stays on monitor 1.
    if (monitors.empty()) return 1;
    auto monitor = monitors.front();
    monitors.pop_front();
    return monitor;
  }
  std::optional<std::uintptr_t> capture_monitor() override { return capture; }
  bool start_capture(std::uintptr_t monitor) override {
    // Counted before the failure check, so failed attempts are included.
    ++captures_started;
    if (capture_fails) return false;
    capture = monitor;
    return true;
  }
  sys::MonitorCapture::Outcome next_frame(std::chrono::milliseconds, sys::CapturedFrame& frame) override {
    frame.width = 1920;
    frame.height = 1080;
    frame.pixels.assign(std::size_t{1920} * 1080 * 4, 0);
    return sys::MonitorCapture::Outcome::read;
  }
  bool game_running() override { return true; }
  // Time moves only through sleep, which lets a run of four minutes end at once.
  void sleep(std::chrono::milliseconds time) override { clock += time; }
  std::chrono::steady_clock::time_point now() override { return clock; }
};

TEST(MapRecognition, ARunConfirmsAMapAndFollowsTheGamesMonitor) {
  FakeScreen screen;
  // Monitor 1 starts the first capture and the first 2 the second. The missing answer in between
  // and the repeated 2 start none.
  screen.monitors = {1, std::nullopt, 2, 2};
  screen.frames = {{"VERDANSX"}, {"ruido"}};
  screen.frames.push_back({"VERDANSK"});
  EXPECT_EQ(recognise_map(screen, 42), "Verdansk");
  EXPECT_EQ(screen.captures_started, 2);    // a new capture when the window moved to monitor 2
  EXPECT_EQ(screen.last_width, 1920u / 2);  // the third frame is whole, halved under 1600
}

TEST(MapRecognition, ARunEndsWithoutTheFacilitiesOrAfterFourMinutes) {
  FakeScreen unsupported;
  unsupported.supported = false;
  EXPECT_FALSE(recognise_map(unsupported, 1));
  FakeScreen failing;
  failing.capture_fails = true;
  EXPECT_FALSE(recognise_map(failing, 1));
  // A run gives up after the second failed start.
  EXPECT_EQ(failing.captures_started, 2);
  FakeScreen silent;
  // The game is always reported as running and no line is ever read, so only the time limit can
  // end this run.
  EXPECT_FALSE(recognise_map(silent, 1));
  EXPECT_GE(silent.clock - std::chrono::steady_clock::time_point{}, std::chrono::seconds(240));
}

}  // namespace
}  // namespace vq::matches
