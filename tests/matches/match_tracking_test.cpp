/*
 * Drives match_tick() with made-up engine snapshots, one per second of the fixture's clock, and
 * checks when a match opens, samples and closes. A server has to be seen for 45 seconds before a
 * match opens. From then on ticks with the server add samples, and a long gap, another server or a
 * stopped game closes the match. Frames reach a sample through match_frame_sink() between two
 * ticks, while stutters and hitches come in as running totals. The last tests cover the
 * configuration and the game entry that a match takes from the host.
 */
#include "matches/match_tracking.h"

#include <gtest/gtest.h>

#include "base/sha1.h"
#include "matches/match_sample.h"
#include "store_fixture.h"

namespace vq::matches {
namespace {

using base::Json;

// Builds a snapshot with the fields a sample reads. In per_core, 90 and 85 count as saturated and
// 84.9 does not, so the samples show sat 2, while the text entry still counts towards the 4
// threads.
Json tick_snapshot(const Json& ip) {
  Json snapshot = Json::object();
  snapshot["server"] = Json{{"server",
                             {{"ip", ip},
                              {"ping", {{"last", 31}, {"jitter", 2.5}, {"loss", 0}}},
                              {"geo", {{"city", "Madrid"}, {"country", "ES"}}}}},
                            {"dl", {{"last_b", 1200}}}};
  snapshot["cpu"] = Json{{"util", 40}, {"per_core", {90, 85, 84.9, "x"}}, {"temp", 70}};
  snapshot["gpu"] = Json{{"util", 97.5}, {"temp", 66}};
  snapshot["fps"] =
      Json{{"active", true}, {"bottleneck", {{"who", "gpu"}}}, {"input_lag", {{"value", 22.0}}}};
  return snapshot;
}

class MatchTracking : public testing::StoreTest {
 protected:
  // One engine tick one second after the previous one.
  void tick(const Json& ip, bool running = true) {
    // The clock moves before the call, so n ticks span n - 1 seconds from the first sighting. A
    // null ip gives an empty snapshot, which stands for a tick without a server.
    now_ += 1;
    match_tick(store(), ip.is_null() ? Json::object() : tick_snapshot(ip), running, stutters_, 0.5, hitches_);
  }
  void ticks(int n, const Json& ip) {
    for (int i = 0; i < n; ++i) tick(ip);
  }
  bool open() { return store().main.lock()->open.has_value(); }
  std::size_t samples() { return store().main.lock()->open->samples.size(); }

  std::uint64_t stutters_ = 0;
  std::uint64_t hitches_ = 0;
};

TEST_F(MatchTracking, AMatchOpensAfter45SecondsOnOneServerAndSamplesThatTick) {
  ticks(45, "1.2.3.4");
  ticks(3, "5.6.7.8");  // a change restarts the count
  EXPECT_FALSE(open());
  const double first_seen = now_ - 2;
  // With the 3 ticks above this makes 45 sightings but only 44 seconds, so the match is still
  // closed. The next tick reaches 45 seconds and opens it.
  ticks(42, "5.6.7.8");
  EXPECT_FALSE(open());
  tick("5.6.7.8");
  ASSERT_TRUE(open());
  const auto state = store().main.lock();
  // The match starts at the first sighting and not at the tick that opened it, so the 45 seconds
  // of waiting belong to it.
  EXPECT_DOUBLE_EQ(state->open->start, first_seen);
  EXPECT_EQ(state->open->samples.size(), 1u);
  EXPECT_EQ(state->open->city, "Madrid, ES");
  EXPECT_EQ(state->open->game, "Black Ops 7");
  EXPECT_EQ(state->open->gid, "bo7");
  EXPECT_EQ(state->open->threads, 4);  // from per_core, the topology has none
}

TEST_F(MatchTracking, AShortGapKeepsTheMatchAndALongOneClosesItAtTheLastSighting) {
  ticks(46, "1.2.3.4");
  ASSERT_TRUE(open());
  ticks(8, nullptr);
  EXPECT_TRUE(open());
  // Ticks without the server keep the match open but add no sample. The one sample is from the
  // opening tick.
  EXPECT_EQ(samples(), 1u);
  tick("1.2.3.4");
  EXPECT_EQ(samples(), 2u);
  // Ten seconds without the server are still tolerated, and the eleventh closes the match. The
  // count starts over at each sighting, so the 8 seconds before do not add up with these.
  ticks(10, nullptr);
  EXPECT_TRUE(open());
  tick(nullptr);
  EXPECT_FALSE(open());
  EXPECT_EQ(store().main.lock()->discarded, 1u);
}

TEST_F(MatchTracking, TheMatchClosesWhenTheServerChangesOrTheGameStops) {
  ticks(46, "1.2.3.4");
  // Another server closes the match on the same tick, with none of the patience shown to a missing
  // one.
  tick("9.9.9.9");
  EXPECT_FALSE(open());
  EXPECT_FALSE(store().main.lock()->server.has_value());  // forgotten at the close

  ticks(46, "9.9.9.9");
  ASSERT_TRUE(open());
  // The snapshot still names the server here. The stopped game alone is enough to close the match.
  tick("9.9.9.9", false);
  EXPECT_FALSE(open());
}

TEST_F(MatchTracking, AServerGoneForAWhileWithoutAMatchKeepsItsFirstSighting) {
  ticks(30, "1.2.3.4");
  // Twenty seconds would close an open match, but with none open the first sighting is kept. The
  // next tick is 50 seconds after it, past the 45, and opens at once.
  ticks(20, nullptr);
  tick("1.2.3.4");
  EXPECT_TRUE(open());
}

TEST_F(MatchTracking, AServerSeenBeforeTheGameClosedDoesNotCountForTheNextGame) {
  ticks(30, "1.2.3.4");
  // The stopped game drops the first sighting. Without that, the 44 ticks further down would open
  // a match, since the server was first seen long before them.
  tick(nullptr, false);
  tick("1.2.3.4");
  EXPECT_FALSE(open());
  ticks(44, "1.2.3.4");
  EXPECT_FALSE(open());
  tick("1.2.3.4");
  EXPECT_TRUE(open());
}

TEST_F(MatchTracking, SamplesTakeTheTicksFramesAndCountIncreases) {
  ticks(45, "1.2.3.4");
  // The match opens on the tick below with these totals, so they become the base and the next
  // sample holds only what was added since.
  stutters_ = 5;
  hitches_ = 2;
  tick("1.2.3.4");
  for (const double ft : {10.0, 20.0, 30.0}) match_frame_sink(store(), ft);
  stutters_ = 9;
  hitches_ = 1;  // the capture restarted
  tick("1.2.3.4");
  const auto state = store().main.lock();
  const MatchSample& sample = state->open->samples.back();
  EXPECT_EQ(sample.frames, 3u);
  EXPECT_DOUBLE_EQ(sample.longest_frame_ms, 30.0);
  // Stutters went from 5 to 9, which gives 4. Hitches fell from 2 to 1, which gives 0 and not a
  // huge unsigned difference, and the base follows the total down to 1.
  EXPECT_EQ(sample.stutters, 4u);
  EXPECT_EQ(sample.hitches, 0u);
  EXPECT_EQ(state->open->hitch_base, 1u);
  // Compared as text, so the order of the keys and the float form of 22.0 are checked as well.
  EXPECT_EQ(base::json_compact(sample.values),
            R"({"cpu":40,"gpu":97.5,"sat":2,"cpu_t":70,"gpu_t":66,"ping":31,"jit":2.5,"loss":0,"e2e":22.0,)"
            R"("who":"gpu","dl":1200})");
  EXPECT_EQ(state->open->framegen, 0.5);
}

TEST_F(MatchTracking, OnlyTheFirstAndLastSixtySamplesKeepTheirTickHistograms) {
  ticks(45, "1.2.3.4");
  // The first of these ticks opens the match, so there are 121 samples. Indexes 0 to 59 are the
  // first sixty and 61 to 120 the last sixty, which leaves only index 60 without a histogram.
  ticks(121, "1.2.3.4");
  const auto state = store().main.lock();
  const auto& samples = state->open->samples;
  ASSERT_EQ(samples.size(), 121u);
  EXPECT_TRUE(samples[59].tick_histogram.has_value());
  EXPECT_FALSE(samples[60].tick_histogram.has_value());
  EXPECT_TRUE(samples[61].tick_histogram.has_value());
}

TEST_F(MatchTracking, OpeningFilesTheConfigurationUnderItsSignatures) {
  host_->info = Json{{"gc_ctx", {{"x", 1}}}};
  // The path has to carry the tag of the running game, cod25 for bo7, or the analysis is ignored.
  // Both entries are keys that is_ignored_config_key() filters out.
  host_->analysis = Json{{"path", "C:\\Users\\a\\players\\s.cod25.txt0"},
                         {"worker", {{"key", "RendererWorkerCount"}, {"value", 6}}},
                         {"snapshot", {{"b", 2}, {"a", "é"}}},
                         {"entries", Json::array({Json{{"uid", "LastPlayedTime"}, {"value", 123}},
                                                  Json{{"uid", "WindowX"}, {"value", 5}}})}};
  ticks(46, "1.2.3.4");
  const auto state = store().main.lock();
  const std::string text = config_signature_text(Json{{"b", 2}, {"a", "é"}});
  // The signature text lists the pairs sorted by key and escapes non-ASCII, so the same settings
  // give the same hash in whatever order they were read.
  EXPECT_EQ(text, R"([["a", "\u00e9"], ["b", 2]])");
  EXPECT_EQ(state->open->sig, base::sha1_hex(text).substr(0, 10));
  EXPECT_EQ(state->document["configs"][state->open->sig.get<std::string>()], (Json{{"b", 2}, {"a", "é"}}));
  EXPECT_TRUE(state->open->fsig.is_null());  // every setting is a time stamp or a window place
  EXPECT_TRUE(state->document["fconfigs"].empty());
  EXPECT_EQ(state->open->rwc, 6);
  EXPECT_EQ(state->open->cfg_file, "s.cod25.txt0");
}

TEST_F(MatchTracking, ASettingsAnalysisOfAnotherGameGivesNoConfiguration) {
  host_->info = Json{{"gc_ctx", {{"x", 1}}}};
  host_->analysis = Json{{"path", "C:/players/s.cod26.txt0"}, {"snapshot", {{"a", 1}}}};
  // The file is tagged cod26 while bo7 is cod25, so the result is an empty object even though a
  // snapshot is there.
  EXPECT_EQ(match_config_context(store(), "bo7"), Json::object());
  host_->info = nullptr;
  host_->own_context = Json{{"path", "x"}};
  EXPECT_EQ(match_config_context(store(), "bo7"), host_->own_context);
}

TEST_F(MatchTracking, IgnoredKeysAreWholeKeysOfTheListedKinds) {
  for (const char* key : {"DetectedFrequencyGHz", "WindowY@0", "viewedIntro", "MyLastPlayedTime", "essdi"})
    EXPECT_TRUE(is_ignored_config_key(key)) << key;
  // A match on part of a key is not enough: WindowXY only begins like a window place, and essdi
  // takes no suffix, while WindowY@0 above may have one.
  for (const char* key : {"RendererWorkerCount", "WindowXY", "essdi@x"})
    EXPECT_FALSE(is_ignored_config_key(key)) << key;
}

TEST_F(MatchTracking, TheGameEntryComesFromTheDetectedExecutable) {
  EXPECT_EQ(*match_game_entry(store()),
            (Json{{"id", "bo7"}, {"name", "Black Ops 7"}, {"tag", "cod25"}, {"exe", "cod25-cod.exe"}}));
  // The name is compared without regard to case, and an empty exe path does not get in the way.
  host_->process = Json{{"name", "COD.EXE"}, {"exe", ""}};
  EXPECT_EQ((*match_game_entry(store()))["id"], "mw4");
  host_->process = Json{{"name", "notepad.exe"}};
  EXPECT_FALSE(match_game_entry(store()));
  host_->process = Json{{"name", "cod.exe"}};
  // The process would match, but without a running game there is no entry.
  host_->running = false;
  EXPECT_FALSE(match_game_entry(store()));
}

}  // namespace
}  // namespace vq::matches
