// The frames object's additions, the measured process's I/O rate, the background jumps and the
// sensor summary the stutter causes work from.
#include <gtest/gtest.h>

#include "engine/snapshot_blocks.h"

namespace vq::engine {
namespace {

// The share becomes a whole percentage in gen_share, and real is the average rate without the
// generated frames: 120 × (1 − 0.5) = 60. Shares of 0.05 and 0.95 add nothing, nor does a missing
// share or an inactive capture.
TEST(FrameGeneration, AddsTheShareOnlyInsideItsBandAndWhileFramesFlow) {
  struct Case {
    bool active;
    std::optional<double> share;
    base::Json avg10;
    base::Json gen_share, real;  // null: the key is absent
    bool added;
  };
  // An unknown average still gives gen_share; real is then present but null. In the row with
  // 0.505, 50.5 rounds to 51, where rounding halves to even would give 50.
  const Case cases[] = {
      {true, 0.5, 120.0, 50, 60.0, true},
      {true, 0.333, 141.0, 33, 94.0, true},  // (1 − 0.333) × 141 = 94.047
      {true, 0.505, 100.0, 51, 49.5, true},  // halves go away from zero
      {true, 0.6, nullptr, 60, nullptr, true},
      {true, 0.05, 120.0, nullptr, nullptr, false},
      {true, 0.95, 120.0, nullptr, nullptr, false},
      {false, 0.5, 120.0, nullptr, nullptr, false},
      {true, std::nullopt, 120.0, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    base::Json fps{{"active", c.active}, {"avg10", c.avg10}, {"capture", "Capturando cuadros"}};
    add_frame_generation(fps, c.share);
    EXPECT_EQ(fps.contains("gen_share"), c.added);
    if (!c.added) continue;
    EXPECT_EQ(fps["gen_share"], c.gen_share);
    // Null has to be checked apart, as it cannot be read as a double.
    if (c.real.is_null()) {
      EXPECT_TRUE(fps["real"].is_null());
    } else {
      EXPECT_NEAR(fps["real"].get<double>(), c.real.get<double>(), 1e-9);
    }
    EXPECT_EQ(fps.begin().key(), "active");  // added at the end
  }
}

TEST(GameIoRate, NeedsAnEarlierReadingThatIsNotAhead) {
  // Holds the last reading for each pid; a call compares with it and then replaces it.
  std::map<std::uint32_t, IoReading> table;
  EXPECT_FALSE(game_io_rate(table, 7, 10'485'760, 100));
  // Two units of 1,048,576 bytes in two seconds make 1.0, so the rate is in units of 1024 × 1024
  // bytes per second.
  EXPECT_DOUBLE_EQ(*game_io_rate(table, 7, 10'485'760 + 2 * 1'048'576, 102), 1.0);
  // A new process under the same pid starts its counter again: no rate, and its reading replaces the old.
  EXPECT_FALSE(game_io_rate(table, 7, 1'000, 103));
  EXPECT_EQ(table[7].bytes, 1'000u);
  // The bytes grew, but dividing by zero seconds would give no usable rate.
  EXPECT_FALSE(game_io_rate(table, 7, 2'000, 103));  // no time has passed
}

TEST(BiggestCpuJumps, KeepsFiveBiggestFirst) {
  std::vector<std::pair<double, base::Json>> rows;
  // The jumps run 0, 1, 2, 3, 0, 1, 2 for p0 to p6, which gives ties at 2, 1 and 0.
  for (int i = 0; i < 7; ++i) rows.emplace_back(i % 4, base::Json{{"name", "p" + std::to_string(i)}});
  const base::Json kept = biggest_cpu_jumps(rows);
  ASSERT_EQ(kept.size(), 5u);
  std::vector<std::string> names;
  for (const base::Json& row : kept) names.push_back(row["name"].get<std::string>());
  // Equal jumps keep the order they came in, so p2 stands before p6 and p1 before p5. Both rows
  // with a jump of 0 fall off the end.
  EXPECT_EQ(names, (std::vector<std::string>{"p3", "p2", "p6", "p1", "p5"}));
  EXPECT_TRUE(biggest_cpu_jumps({}).empty());
}

TEST(SensorSummary, TakesItsKeysInOrderFromTheSnapshotAndTheExtras) {
  // The throttle list mixes the cases: the green entry is to be left out, the red one gives its
  // label, and the yellow one has no label and gives null.
  const base::Json snapshot{
      {"cpu", {{"temp", 71.5}, {"clock", 4500}}},
      {"gpu",
       {{"vram_used", 6.0},
        {"vram_total", 8.0},
        {"clock", 2500},
        {"throttle",
         {{{"level", "green"}, {"label", "ok"}},
          {{"level", "red"}, {"label", "Potencia"}},
          {{"level", "yellow"}}}}}},
      {"ram", {{"pct", 64}}},
      {"server", {{"dl", {{"mbs", 1.5}, {"heavy", true}}}}},
  };
  // cpu_clock_avg is left unset on purpose: its key must still appear, as null.
  SummaryExtras extras;
  extras.gpu_clock_avg = 2400;
  extras.game_io_mbs = 3.25;
  extras.bg = base::Json::array({base::Json{{"name", "x.exe"}, {"cpu", 30}, {"avg", 2}}});
  extras.logical_processors = 8;
  const base::Json summary = build_sensor_summary(snapshot, extras);
  // vram_pct is 6 of 8, or 75 %. core_pct is the share of the whole processor that one logical
  // processor makes up: 100 / 8 = 12.5.
  const base::Json expected{{"vram_pct", 75.0},
                            {"gpu_throttle", {"Potencia", nullptr}},
                            {"gpu_clock", 2500},
                            {"gpu_clock_avg", 2400.0},
                            {"cpu_temp", 71.5},
                            {"cpu_clock", 4500},
                            {"cpu_clock_avg", nullptr},
                            {"ram_pct", 64},
                            {"dl_mbs", 1.5},
                            {"dl_heavy", true},
                            {"game_io_mbs", 3.25},
                            {"bg", extras.bg},
                            {"core_pct", 12.5}};
  EXPECT_EQ(summary, expected);
  EXPECT_EQ(summary.begin().key(), "vram_pct");

  // No server, no usable memory total, throttle not a list, no processor count.
  const base::Json bare{{"cpu", base::Json::object()},
                        {"gpu", {{"vram_used", 1.0}, {"vram_total", 0}, {"throttle", "?"}}},
                        {"ram", base::Json::object()},
                        {"server", nullptr}};
  const base::Json empty = build_sensor_summary(bare, {});
  // A total of 0 gives null instead of a division by zero.
  EXPECT_TRUE(empty["vram_pct"].is_null());
  // A throttle value of the wrong type gives an empty list, so whoever reads the summary can still
  // loop over it.
  EXPECT_EQ(empty["gpu_throttle"], base::Json::array());
  EXPECT_TRUE(empty["dl_mbs"].is_null());
  EXPECT_TRUE(empty["dl_heavy"].is_null());
  EXPECT_TRUE(empty["cpu_temp"].is_null());
  // 100 / 16: without a count, sixteen logical processors are assumed.
  EXPECT_EQ(empty["core_pct"], 6.25);
}

}  // namespace
}  // namespace vq::engine
