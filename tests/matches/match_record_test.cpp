/*
 * Checks what becomes of a match when it ends. Its samples, about one a second, are trimmed at
 * both ends, and build_match_record sums up the window left, with frame times taken from
 * histograms. close_match decides whether the open match is long and full enough, then stores the
 * record, prunes what is no longer used and saves the file, or counts the match as discarded. The
 * fixture places an open match and its frame slot in the store before each close, as closing
 * empties the slot.
 */
#include "matches/match_record.h"

#include <gtest/gtest.h>

#include "matches/match_close.h"
#include "store_fixture.h"

namespace vq::matches {
namespace {

using base::Json;

MatchSample sample(int frames = 100, double longest = 12.0, bool active = true) {
  MatchSample s;
  s.frames = static_cast<std::uint64_t>(frames);
  s.longest_frame_ms = longest;
  s.active = active;
  // "dl" is null, so a match built from plain samples has no download figures and its record no
  // download block.
  s.values = Json{{"cpu", 50}, {"gpu", 90}, {"sat", 1},  {"cpu_t", 70},  {"gpu_t", 60},  {"ping", 30},
                  {"jit", 2},  {"loss", 0}, {"e2e", 20}, {"who", "gpu"}, {"dl", nullptr}};
  return s;
}

// Samples of 100 frames of 10 ms each, each holding its own histogram.
OpenMatch match_of(std::size_t n) {
  OpenMatch match;
  // The half second shows that the record's id is the start without its fraction.
  match.start = 1'700'000'000.5;
  match.last_seen = match.start + static_cast<double>(n);
  for (std::size_t i = 0; i < n; ++i) {
    MatchSample s = sample();
    s.tick_histogram = FrameHistogram{};
    for (int f = 0; f < 100; ++f) s.tick_histogram->add(10.0);
    match.samples.push_back(std::move(s));
  }
  return match;
}

FrameHistogram whole_of(const OpenMatch& match) {
  // Buckets, frame count and time are summed together, because a percentile is found by counting
  // through the buckets up to a share of the frame count.
  FrameHistogram whole;
  for (const MatchSample& s : match.samples) {
    for (const auto& [bucket, count] : s.tick_histogram->buckets) whole.buckets[bucket] += count;
    whole.frames += s.tick_histogram->frames;
    whole.sum_ms += s.tick_histogram->sum_ms;
  }
  return whole;
}

TEST(MatchRecord, PercentilesAreBucketMiddles) {
  FrameHistogram histogram;
  EXPECT_FALSE(histogram_percentile(histogram, 50));
  for (int i = 0; i < 99; ++i) histogram.add(10.0);
  histogram.add(40.0);
  // Buckets are 0.05 ms wide, so 10.0 is reported as the middle of 10.00 to 10.05. The 99 fast
  // frames reach the 99th percentile exactly; only 99.9 needs the hundredth frame, the slow one.
  EXPECT_DOUBLE_EQ(*histogram_percentile(histogram, 50), 10.025);
  EXPECT_DOUBLE_EQ(*histogram_percentile(histogram, 99), 10.025);
  EXPECT_DOUBLE_EQ(*histogram_percentile(histogram, 99.9), 40.025);
  // 99 % of 200 is 198, but the buckets hold only 100 frames, so the search runs out and gives
  // nothing.
  histogram.frames = 200;  // counts that no longer reach the total
  EXPECT_FALSE(histogram_percentile(histogram, 99));
}

TEST(MatchRecord, TrimmingCutsBadSecondsAtBothEnds) {
  struct Case {
    std::size_t n;
    std::vector<std::size_t> bad;
    std::size_t start;
    std::size_t end;
  };
  // The default cuts are 10 and 5. A bad second at 44 moves the start to 45, just behind it; one
  // at 150 moves the end cut to 200 - 150 = 50. For 59 and 141 the cuts would be 60 and 59,
  // leaving 81 of 200.
  const Case cases[] = {
      {119, {30}, 10, 5},       // too short to look at the samples
      {200, {44}, 45, 5},       // the last bad one in the first 60
      {200, {3}, 10, 5},        // inside the default cut
      {200, {150}, 10, 50},     // first bad one in the last 60
      {200, {197}, 10, 5},      // near the end: the default
      {200, {59, 141}, 10, 5},  // both would leave under 120: the defaults
  };
  for (const Case& c : cases) {
    std::vector<MatchSample> samples(c.n, sample());
    for (const std::size_t i : c.bad) samples[i].longest_frame_ms = 60.0;
    const TrimCuts cuts = trim_cuts(samples, 10.0);
    EXPECT_EQ(cuts.start, c.start) << c.n << " " << c.bad[0];
    EXPECT_EQ(cuts.end, c.end) << c.n << " " << c.bad[0];
  }
  std::vector<MatchSample> samples(200, sample());
  samples[44] = sample(100, 60.0, false);  // not active: ignored
  // The median is 100 frames, so the bound is 40 and 30 falls below it; the start moves to the
  // sample after this one.
  samples[50] = sample(30);                // under 40 % of the median rate
  EXPECT_EQ(trim_cuts(samples, 10.0).start, 51u);
}

TEST(MatchRecord, TheRecordSummarisesTheAnalysedWindow) {
  OpenMatch match = match_of(200);
  match.game = "Black Ops 7";
  match.threads = 16;
  match.framegen = 0.25;
  for (std::size_t i = 0; i < 200; ++i) {
    // The window runs from sample 10 to 194, which leaves 50 "cpu", 20 "mixed", 20 "gpu" and 95
    // other samples.
    match.samples[i].values["who"] = i < 60 ? "cpu" : i < 80 ? "mixed" : i < 100 ? "gpu" : "x";
    match.samples[i].stutters = 1;
  }
  match.samples[20].values["cpu"] = 87.46;
  match.samples[21].values["cpu_t"] = 71;
  const Json record = build_match_record(match, whole_of(match), "2023-11-14 22:13");
  EXPECT_EQ(record["id"], 1700000000);
  EXPECT_EQ(record["dur_s"], 200);
  EXPECT_EQ(record["an_s"], 185);
  EXPECT_EQ(record["trim"], Json::array({10, 5}));
  // Compared as text, because 100 and 100.0 are equal as numbers and the record must hold the
  // decimal form.
  EXPECT_EQ(base::json_compact(record["fps_avg"]), "100.0");
  // 1000 / 10.025 is 99.75, rounded to one decimal: the bucket's middle is used, not the true 10
  // ms.
  EXPECT_EQ(record["low1"], 99.8);
  EXPECT_EQ(record["p99"], 10.03);  // 10.025 is below the tie in binary
  EXPECT_EQ(record["stut"], 185);
  EXPECT_EQ(record["stut_min"], 60.0);
  EXPECT_EQ(record["cpu_max"], 87.5);
  // The temperature is the highest of the window, not the mean: a single sample has 71 and the
  // rest 70.
  EXPECT_EQ(record["cpu_t"], 71);
  EXPECT_EQ(record["cpu_lim"], 32.0);  // (50 + 0.5 × 20) × 100 / 185, rounded
  // 20 × 100 / 185 is 10.8, rounded to 11. Mixed samples add half to the CPU share and nothing
  // here.
  EXPECT_EQ(record["gpu_lim"], 11.0);
  EXPECT_EQ(record["framegen"], true);
  EXPECT_FALSE(record.contains("dl_mb"));
  EXPECT_EQ(record.back(), true);  // framegen is the last key without a download block
}

TEST(MatchRecord, WithoutActiveSamplesMeansAreNull) {
  OpenMatch match = match_of(120);
  for (MatchSample& s : match.samples) s.active = false;
  const Json record = build_match_record(match, whole_of(match), "");
  EXPECT_TRUE(record["cpu_avg"].is_null());
  EXPECT_TRUE(record["cpu_max"].is_null());
  // The shares fall to 0.0 where the means become null, so a reader must expect both forms.
  EXPECT_EQ(base::json_compact(record["cpu_lim"]), "0.0");
}

TEST(MatchRecord, TheDownloadBlockTellsHeavySecondsThatBroughtHitches) {
  // 115 samples are too few for a search for bad seconds, so the default cuts apply and the window
  // is exactly samples 10 to 109.
  OpenMatch match = match_of(115);  // window of 100 samples
  for (std::size_t i = 10; i < 110; ++i) match.samples[i].values["dl"] = 1000;
  for (std::size_t i = 10; i < 50; ++i) {
    match.samples[i].values["dl"] = 2'000'000;
    match.samples[i].hitches = 1;
  }
  Json record = build_match_record(match, whole_of(match), "");
  EXPECT_EQ(record["dl_heavy_s"], 40);
  EXPECT_EQ(record["hitch_dl"], 40);
  EXPECT_EQ(record["dl_tex"], "no");  // 3 × 40 > 100
  EXPECT_EQ(record["dl_peak"], 1.9);
  // 40 × 2,000,000 + 60 × 1000 bytes make 80,060,000, or 76.35 units of 1024 × 1024 bytes. Light
  // seconds count in the sum too, though not as heavy ones.
  EXPECT_EQ(record["dl_mb"], 76.4);

  // Samples 30 to 49 keep their hitches but are no longer heavy, so 40 hitches remain with only 20
  // heavy seconds.
  for (std::size_t i = 30; i < 50; ++i) match.samples[i].values["dl"] = 5;
  record = build_match_record(match, whole_of(match), "");
  EXPECT_EQ(record["dl_heavy_s"], 20);
  EXPECT_EQ(record["hitch_dl"], 21);  // the second after the last heavy one counts too
  EXPECT_EQ(record["dl_tex"], "si");  // 3 × 20 ≤ 100 and 2 × 21 ≥ 40
  // This clears the heavy seconds and the one after them. The 19 hitches left at 31 to 49 have no
  // heavy second beside them and must not be blamed on the download.
  for (std::size_t i = 10; i < 31; ++i) match.samples[i].hitches = 0;
  record = build_match_record(match, whole_of(match), "");
  EXPECT_EQ(record["hitch_dl"], 0);
  EXPECT_EQ(record["dl_tex"], "no");
}

class MatchClose : public testing::StoreTest {
 protected:
  void open_with(OpenMatch match, std::uint64_t frames) {
    FrameSlot slot;
    // The histogram is summed before the match is moved into the store. The frame count is then
    // set by hand, so a test can ask for any number without building that many frames.
    slot.match = whole_of(match);
    slot.match.frames = frames;
    auto state = store().main.lock();
    state->open = std::move(match);
    *store().frames.lock() = slot;
  }
  void close() {
    auto state = store().main.lock();
    // close_match works on the state the caller has locked, so the lock is held for the whole
    // call.
    close_match(store(), *state);
  }
};

TEST_F(MatchClose, ShortMatchesAreOnlyCounted) {
  OpenMatch match = match_of(180);
  // 180 samples do not help: the length is taken from the times, and 179.9 s is under the 180 s
  // needed.
  match.last_seen = match.start + 179.9;
  open_with(match, 18000);
  close();
  EXPECT_EQ(store().main.lock()->discarded, 1u);
  EXPECT_FALSE(file_text("partidas.json"));

  match = match_of(60);
  // Exactly 180 s with 60 samples and 600 frames is enough to be kept.
  match.last_seen = match.start + 180;
  open_with(match, 600);
  close();
  EXPECT_EQ(store().main.lock()->document["matches"].size(), 1u);
  EXPECT_FALSE(store().frames.lock()->has_value());

  // The close before emptied the frame slot, so this match has no slot at all and is dropped.
  store().main.lock()->open = match;  // no histogram was ever started
  close();
  EXPECT_EQ(store().main.lock()->discarded, 2u);
}

// Without FPS readings every match is dropped, a long one too: it must be counted as such, not as short.
TEST_F(MatchClose, EachDroppedMatchIsCountedUnderTheConditionItMissed) {
  OpenMatch long_match = match_of(1200);
  open_with(long_match, 0);
  close();
  store().main.lock()->open = long_match;  // no frame read at all
  close();
  OpenMatch short_match = match_of(60);
  short_match.last_seen = short_match.start + 100;
  open_with(short_match, 0);  // short and frameless: told by the first condition it missed
  close();
  // Long enough and with plenty of frames, but with only 30 samples in 400 s.
  OpenMatch sparse = match_of(30);
  sparse.last_seen = sparse.start + 400;
  open_with(sparse, 20000);
  close();
  const auto state = store().main.lock();
  // Each match is counted under one reason, so the reasons add up to the total: 1 + 2 + 1.
  EXPECT_EQ(state->discarded, 4u);
  EXPECT_EQ(state->discarded_why.short_play, 1u);
  EXPECT_EQ(state->discarded_why.few_frames, 2u);
  EXPECT_EQ(state->discarded_why.few_samples, 1u);
  EXPECT_FALSE(file_text("partidas.json"));
}

TEST_F(MatchClose, AClosedMatchWhoseSaveFailsIsLoggedAndSavedByTheNextSave) {
  store();
  // A directory under the staging file's name makes the write fail without touching file rights.
  std::filesystem::create_directory(dir_ / "partidas.json.tmp");  // the staging file cannot be written
  OpenMatch match = match_of(200);
  open_with(match, 20000);
  close();
  EXPECT_EQ(host_->logged,
            std::vector<std::string>{
                "Partidas: no se pudo guardar la partida cerrada; se guardará con la próxima"});
  EXPECT_FALSE(file_text("partidas.json"));
  // The failed save does not undo the close: the match stays in the document, and the next save
  // writes it.
  EXPECT_EQ(store().main.lock()->document["matches"].size(), 1u);

  std::filesystem::remove(dir_ / "partidas.json.tmp");
  EXPECT_TRUE(save_matches_file(*store().main.lock()));
  const std::optional<base::Json> saved = base::parse_json(file_text("partidas.json").value_or(""));
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["matches"].size(), 1u);
}

TEST_F(MatchClose, StoringKeepsThreeHundredAndPrunesUnusedConfigurations) {
  {
    auto state = store().main.lock();
    // The list is already full and its oldest match is the only one using "old". The new match
    // pushes it out, and "old" goes with it, as does "none", which no match names.
    for (int i = 0; i < 300; ++i)
      state->document["matches"].push_back(
          testing::stored_match(1000.0 - i, {{"sig", i == 299 ? "old" : "keep"}}));
    state->document["configs"] = Json{{"old", 1}, {"keep", 2}, {"new", 3}, {"none", 4}};
    state->document["fconfigs"] = Json{{"f", 1}};
  }
  OpenMatch match = match_of(200);
  match.sig = "new";
  match.fsig = "f";
  open_with(match, 20000);
  close();
  const Json document = store().main.lock()->document;
  EXPECT_EQ(document["matches"].size(), 300u);
  EXPECT_EQ(document["matches"][0]["sig"], "new");
  EXPECT_EQ(document["configs"], (Json{{"keep", 2}, {"new", 3}}));
  EXPECT_EQ(document["fconfigs"], (Json{{"f", 1}}));
  EXPECT_TRUE(file_text("partidas.json").has_value());
}

TEST_F(MatchClose, ARecognisedMapNamesTheMatch) {
  // The last label is in no table and falls back to the general large map; the label as read is
  // kept in the record in each case.
  for (const auto& [label, id] :
       {std::pair{"Urzikstan", "otro_grande"}, std::pair{"Rebirth Island", "rebirth"},
        std::pair{"Area 99", "otro_chico"}, std::pair{"Nowhere", "otro_grande"}}) {
    host_->map = label;
    open_with(match_of(200), 20000);
    close();
    const Json record = store().main.lock()->document["matches"][0];
    EXPECT_EQ(record["map"], id);
    EXPECT_EQ(record["map_ocr"], label);
    EXPECT_EQ(record["map_auto"], true);
  }
  // Maps recognised up to 90 s before the match's start still count for it.
  EXPECT_DOUBLE_EQ(host_->map_since, 1'700'000'000.5 - 90.0);
}

}  // namespace
}  // namespace vq::matches
