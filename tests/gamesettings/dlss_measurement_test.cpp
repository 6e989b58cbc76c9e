/*
 * Covers the measurement behind the DLSS preset analysis. Frames are added to running counters and
 * a histogram, and closing turns those into medians, shares and spike rates for one preset.
 * Further tests cover reading the preset from driver values, arming, and the question whether play
 * should be watched. The last part saves and reloads the state file, including damaged content.
 * Some tests use a local DlssState, others the shared one behind a lock, which they reset when
 * done.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/state_files.h"
#include "gamesettings/dlss_state.h"
#include "gamesettings/dlss_state_file.h"
#include "test_folder.h"

namespace vq::gamesettings {
namespace {

namespace fs = std::filesystem;
using Busy = std::vector<std::optional<double>>;

// Adds equal frames in a single call. Counters build up in the state, so successive calls describe
// one longer stretch of play.
void feed(DlssState& state, std::size_t count, double ft, double gpu, double cpu) {
  const std::vector<double> times(count, ft);
  const Busy g(count, gpu), c(count, cpu);
  dlss_record_frames(state, times, g, c);
}

TEST(DlssMeasurement, FramesOutsideTheRangeOrWithoutBusyTimesAreSkipped) {
  DlssState state;
  // Of the five frames, 700 ms and 0 ms are out of range and the third has no GPU time, which
  // leaves the second 10 ms frame and the 150 ms one.
  const std::vector<double> times{700.0, 0.0, 10.0, 10.0, 150.0};
  const Busy gpu{5.0, 5.0, std::nullopt, 5.0, 5.0};
  const Busy cpu{5.0, 5.0, 5.0, 5.0, 5.0};
  dlss_record_frames(state, times, gpu, cpu);
  EXPECT_EQ(state.running.frames, 2u);
  EXPECT_EQ(state.running.histogram[kHistogramBuckets - 1].ft, 1u);  // 150 ms lands in the last bucket
  // Buckets are 0.02 ms wide, so 10 ms falls in bucket 500. Medians are reported at the middle of
  // a bucket, which is why 10 ms reads back as 10.01 in later tests.
  EXPECT_EQ(state.running.histogram[500].ft, 1u);
}

TEST(DlssMeasurement, ShortBusyListsBelongToTheNewestFrames) {
  DlssState state;
  const std::vector<double> times{10.0, 10.0, 10.0};
  // One GPU value for three frames is matched to the last frame, so the first two have none and
  // are skipped. The last counts as GPU-bound, with 9.5 of 10 ms.
  const Busy gpu{9.5};
  const Busy cpu{4.0, 4.0, 4.0};
  dlss_record_frames(state, times, gpu, cpu);
  EXPECT_EQ(state.running.frames, 1u);
  EXPECT_EQ(state.running.gpu_bound_frames, 1u);
}

TEST(DlssMeasurement, SpikesNeedSixHundredFramesBeforeTheCall) {
  DlssState state;
  // One frame short on purpose. The 40 ms frame is the 602nd overall, but the count that matters
  // is the 599 present when the call began, so it is not taken as a spike.
  feed(state, 599, 10.0, 5.0, 5.0);
  const std::vector<double> times{10.0, 10.0, 40.0};
  const Busy g{5.0, 5.0, 30.0}, c{5.0, 5.0, 5.0};
  dlss_record_frames(state, times, g, c);
  EXPECT_EQ(state.running.spikes_gpu + state.running.spikes_cpu + state.running.spikes_other, 0u);

  const std::vector<double> spikes{40.0, 40.0, 40.0};
  // Each 40 ms spike goes to the side that was busy for 30 ms of it, and the third, where neither
  // was, goes to other.
  const Busy sg{30.0, 5.0, 5.0}, sc{5.0, 30.0, 5.0};
  dlss_record_frames(state, spikes, sg, sc);
  EXPECT_EQ(state.running.spikes_gpu, 1u);
  EXPECT_EQ(state.running.spikes_cpu, 1u);
  EXPECT_EQ(state.running.spikes_other, 1u);
}

TEST(DlssMeasurement, ClosingGivesMediansSharesAndSpikeRate) {
  DlssState state;
  feed(state, 900, 10.0, 9.5, 4.0);
  // The 100 slow frames are a tenth of the stretch: too few to move the medians, enough to set the
  // 99th percentile at 25 ms.
  feed(state, 100, 25.0, 8.0, 4.0);
  const PresetMeasurement m = dlss_close_measurement(state, true, 1234.0);
  EXPECT_NEAR(m.ft, 10.01, 1e-9);
  EXPECT_NEAR(m.gpu, 9.51, 1e-9);
  EXPECT_NEAR(m.cpu, 4.01, 1e-9);
  EXPECT_NEAR(m.p99, 25.01, 1e-9);
  // 9.5 of 10 ms counts as GPU-bound and 8 of 25 ms does not, giving 900 of 1000 frames.
  EXPECT_DOUBLE_EQ(m.gshare, 0.9);
  EXPECT_DOUBLE_EQ(m.flat, 0.9);
  EXPECT_EQ(m.frames, 1000u);
  EXPECT_TRUE(m.assumed);
  EXPECT_DOUBLE_EQ(m.ts, 1234.0);
  // The 25 ms frames came after 900 frames of 10 ms and are "other" spikes: 100 in 11.5 s of play.
  EXPECT_NEAR(m.spm, 100.0 / (11500.0 / 60000.0), 1e-9);
  // The shares are ordered GPU, CPU, other, and here every spike is of the last kind.
  EXPECT_DOUBLE_EQ(m.sp[2], 1.0);
}

TEST(DlssMeasurement, ManualPresetIds) {
  // The letter may be in either case and "rec" maps to R. An id with an unaccepted letter, or with
  // none, gives nothing.
  const std::vector<std::pair<std::string, std::optional<char>>> cases{
      {"nv_dlss_sr_rec", 'R'},        {"nv_dlss_sr_k", 'K'},         {"nv_dlss_sr_M", 'M'},
      {"nv_dlss_sr_a", std::nullopt}, {"nv_dlss_sr_", std::nullopt}, {"nv_dlss_sr", std::nullopt}};
  for (const auto& [id, letter] : cases) EXPECT_EQ(manual_preset_letter(id), letter) << id;
}

TEST(DlssMeasurement, DriverPresetReading) {
  const std::optional<std::string> none;
  // The flag in the result tells whether the letter was assumed. Here 13 names M, the thirteenth
  // letter, directly, so it is false.
  EXPECT_EQ(preset_letter_from_driver({1u, 13}, none, none), std::make_pair('M', false));
  // This value names no letter, so the quality mode decides: L for Ultra Performance, M for the
  // performance mode, also under its Spanish name, and K when the mode is unknown.
  EXPECT_EQ(preset_letter_from_driver({1u, 0x00FFFFFF}, std::string("Ultra Performance"), none),
            std::make_pair('L', true));
  EXPECT_EQ(preset_letter_from_driver({1u, 0x00FFFFFF}, std::string("Rendimiento"), none),
            std::make_pair('M', true));
  EXPECT_EQ(preset_letter_from_driver({1u, 0x00FFFFFF}, none, none), std::make_pair('K', true));
  // With 0 or nothing in the first place the second number is ignored, so 13 no longer means M and
  // the model name chooses between E and K.
  EXPECT_EQ(preset_letter_from_driver({0u, 13}, none, std::string("CNN")), std::make_pair('E', true));
  EXPECT_EQ(preset_letter_from_driver({std::nullopt, 0}, none, std::string("transformer")),
            std::make_pair('K', true));
}

// The next match is promised only where it will be measured; a refusal says why and keeps what was
// measured before.
TEST(DlssMeasurement, ArmingAnswersWhetherTheNextMatchCanBeMeasured) {
  struct Case {
    std::string gpu;
    std::optional<std::string> upscaler;
    UnmeasuredGame game;
    bool ok;
    std::string says;
  };
  const std::string rtx = "NVIDIA GeForce RTX 4080";
  const std::vector<Case> cases{
      {rtx, std::nullopt, std::nullopt, true, "Listo: en tu próxima partida se analizará"},
      {rtx, "dlss", std::nullopt, true, "Listo: en tu próxima partida se analizará"},
      {rtx, "FSR", std::nullopt, false, "Tu juego no usa DLSS ahora (escalado: FSR)"},
      {"NVIDIA GeForce GTX 1660", "DLSS", std::nullopt, false,
       "Tu tarjeta (NVIDIA GeForce GTX 1660) no es NVIDIA RTX"},
      {"", std::nullopt, std::nullopt, true,
       "Listo: en tu próxima partida se analizará"},  // the card is named later
      // A game the measurement never follows is being played: its matches would not be measured.
      {rtx, "dlss", "Battlefield 6", false,
       "Battlefield 6 no se mide: el preset de DLSS se mide solo en las partidas de Call of Duty / VQ."},
      {"", std::nullopt, "Battlefield 6", false, "Battlefield 6 no se mide"},
  };
  for (const Case& c : cases) {
    DlssState state;
    state.gpu_name = c.gpu;
    state.upscaler = c.upscaler;
    // An earlier result is planted so that the checks can tell a refusal, which keeps it, from a
    // success, which clears both the measurements and the last preset.
    state.meas['K'] = PresetMeasurement{5.0, 9.0, 10.0};
    state.last = 'K';
    const base::Json reply = dlss_arm_locked(state, c.game);
    const std::string where = c.gpu + " " + c.game.value_or("-");
    EXPECT_EQ(reply["ok"], c.ok) << where;
    // Only a part of the reply is compared, since the full message may say more.
    EXPECT_NE(reply["msg"].get<std::string>().find(c.says), std::string::npos) << reply["msg"];
    EXPECT_EQ(state.armed, c.ok) << where;
    EXPECT_EQ(state.meas.size(), c.ok ? 0u : 1u) << where;
    EXPECT_EQ(state.last, c.ok ? std::nullopt : std::optional<char>('K')) << where;
  }
}

// Play is asked for while an armed measurement can record, and while a stretch that began recording
// has not ended, so that its end is seen and its progress window taken down.
TEST(DlssMeasurement, PlayIsWantedWhileAMeasurementWaitsOrAStretchIsOpen) {
  struct Case {
    bool armed;
    std::string gpu;
    std::optional<std::string> upscaler;
    bool started;
    bool waits;
  };
  // An unnamed card is accepted when arming, but nothing waits until the name is known.
  const std::vector<Case> cases{
      {true, "NVIDIA GeForce RTX 4080", std::nullopt, false, true},
      {true, "NVIDIA GeForce RTX 4080", "DLSS", false, true},
      {false, "NVIDIA GeForce RTX 4080", "DLSS", false, false},
      {true, "NVIDIA GeForce RTX 4080", "FSR", false, false},
      {true, "NVIDIA GeForce GTX 1660", std::nullopt, false, false},
      {true, "", std::nullopt, false, false},
      // The game was found on another upscaler while its stretch was recorded.
      {true, "NVIDIA GeForce RTX 4080", "FSR", true, true},
  };
  for (const Case& c : cases) {
    {
      // The lock is held for this block alone and is released before dlss_measurement_waits reads
      // the same shared state.
      auto state = dlss_state().lock();
      *state = DlssState{};
      state->armed = c.armed;
      state->gpu_name = c.gpu;
      state->upscaler = c.upscaler;
      state->started = c.started;
    }
    EXPECT_EQ(dlss_measurement_waits(), c.waits) << c.gpu << " " << c.upscaler.value_or("-") << c.started;
  }
  *dlss_state().lock() = DlssState{};
}

// Gives each test its own folder and a default shared state. The state outlives a test, so it is
// reset on both sides to keep measurements from leaking into other tests.
class DlssStateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::fresh_test_folder("vq_dlss_state_file");
    *dlss_state().lock() = DlssState{};
  }
  void TearDown() override {
    *dlss_state().lock() = DlssState{};
    fs::remove_all(folder_);
  }
  fs::path file() const { return folder_ / kDlssStateFileName; }
  fs::path folder_;
};

TEST_F(DlssStateFileTest, AStateWithoutMeasurementsWritesEmptyMeas) {
  const std::string text = base::json_compact(dlss_state_json(DlssState{}));
  // Comparing the compact text also fixes the order of the keys, and shows that no measurements
  // are written as an empty object, not as null.
  EXPECT_EQ(text,
            R"({"v":2,"armed":false,"manual":null,"meas":{},"last":null,"notified":null,"verify":false,)"
            R"("umode":null,"auto_left":0,"fails":0,"vram_peak":null,"done_at":0.0})");
}

TEST_F(DlssStateFileTest, SavedStateLoadsBackAndDamagedPartsFallBack) {
  // Nothing else here hands the folder to the shared state, so the load has to come before the
  // calls whose saves are read back from it.
  load_dlss_state_file(folder_);
  dlss_arm(std::nullopt);
  // 1500 frames of 16 ms are 24 s of play, which is enough for a capture; the 1000 frames further
  // down, 16 s, are not.
  const std::vector<double> times(1500, 16.0);
  const Busy gpu(1500, 15.0), cpu(1500, 6.0);
  const CaptureMeasureResult result = [&] {
    dlss_set_gpu_name("NVIDIA GeForce RTX 4080");
    return dlss_measure_capture(times, gpu, cpu, 'K', 1700000000.4);
  }();
  EXPECT_TRUE(result.measured);
  EXPECT_EQ(result.preset, 'K');
  // Reads the request and clears it in one step, so that the check after the repeated capture can
  // only see a new one.
  EXPECT_TRUE(dlss_revision_requested().exchange(false));
  dlss_set_vram_peak(87.26);

  const auto saved = core::read_json_file(file());
  ASSERT_TRUE(saved);
  // The time stamp is rounded to whole seconds and the medians are bucket middles. 15 of 16 ms is
  // about 0.94, so every frame counts as GPU-bound.
  EXPECT_EQ(base::json_compact((*saved)["meas"]["K"]),
            R"({"cpu":6.01,"gpu":15.01,"ft":16.01,"frames":1500,"ts":1700000000.0,"assumed":false,)"
            R"("gshare":1.0,"flat":1.0,"p99":16.01,"spm":0.0,"sp":[0.0,0.0,0.0],"capture":true})");
  EXPECT_EQ((*saved)["last"], "K");
  // The peak is stored with one decimal: 87.26 becomes 87.3.
  EXPECT_EQ((*saved)["vram_peak"], 87.3);
  EXPECT_EQ((*saved)["done_at"], 1700000000.0);
  DlssState reloaded;
  load_dlss_state_json(reloaded, *saved, file());
  EXPECT_TRUE(reloaded.meas.at('K').from_capture);

  // The same capture again does not replace its measurement; a shorter one is not measured.
  EXPECT_TRUE(dlss_measure_capture(times, gpu, cpu, 'K', 1700000001.0).measured);
  // The repeat still reports a measurement but raises no new revision request.
  EXPECT_FALSE(dlss_revision_requested().load());
  const std::vector<double> short_times(1000, 16.0);
  EXPECT_FALSE(dlss_measure_capture(short_times, gpu, cpu, 'M', 1800000000.0).measured);

  DlssState loaded;
  const auto damaged = base::parse_json(
      R"({"v":2,"armed":true,"meas":{"K":{"cpu":5,"gpu":9.5,"ft":10},"":{"cpu":1,"gpu":1,"ft":1},)"
      R"("M":{"cpu":"x","gpu":1,"ft":1}},"last":"M","fails":12,"auto_left":3,"vram_peak":-1,"manual":""})");
  ASSERT_TRUE(damaged);
  load_dlss_state_json(loaded, *damaged, file());
  // Only K survives: the empty name and the text in place of M's CPU time drop those two. "last"
  // names M and therefore goes as well.
  ASSERT_EQ(loaded.meas.size(), 1u);
  // The file has no GPU-bound share for K, so it is derived from the medians: 9.5 of 10 ms gives
  // 1.0, while 8.9 of 10 ms further down gives 0.0.
  EXPECT_DOUBLE_EQ(loaded.meas.at('K').gshare, 1.0);
  EXPECT_FALSE(loaded.meas.at('K').from_capture);
  EXPECT_FALSE(loaded.last);
  // Numbers out of range are not treated alike: 12 fails are cut to 9, but 3 automatic runs fall
  // back to 0 and a negative peak to none.
  EXPECT_EQ(loaded.fails, 9);
  EXPECT_EQ(loaded.auto_left, 0);
  EXPECT_FALSE(loaded.vram_peak);
  EXPECT_FALSE(loaded.manual);
  EXPECT_TRUE(loaded.armed);

  // Without a numeric CPU, GPU and frame time (above 0) a measurement is dropped, and its `last` with it.
  const auto incomplete = base::parse_json(
      R"({"meas":{"K":{"cpu":5,"gpu":8.9},"M":{"cpu":5,"ft":9},"L":{"cpu":5,"gpu":8.9,"ft":"10"},)"
      R"("E":{"cpu":5,"gpu":8.9,"ft":0},"J":{"cpu":5,"gpu":8.9,"ft":9.5}},"last":"K"})");
  load_dlss_state_json(loaded, *incomplete, file());
  // The state still held K from the previous load. Finding J alone shows that loading replaces the
  // measurements instead of merging them.
  ASSERT_EQ(loaded.meas.size(), 1u);
  EXPECT_DOUBLE_EQ(loaded.meas.at('J').gpu, 8.9);
  EXPECT_FALSE(loaded.last);
  const auto gpu_bound_below = base::parse_json(R"({"meas":{"K":{"cpu":5,"gpu":8.9,"ft":10}}})");
  load_dlss_state_json(loaded, *gpu_bound_below, file());
  EXPECT_DOUBLE_EQ(loaded.meas.at('K').gshare, 0.0);

  // This object has neither "v" nor "meas", and its flags are not taken over. The objects above
  // without "v" still had their measurements read.
  const auto old_format = base::parse_json(R"({"armed":true,"verify":true})");
  load_dlss_state_json(loaded, *old_format, file());
  EXPECT_FALSE(loaded.armed);
  EXPECT_FALSE(loaded.verify);
}

TEST(DlssNgxFlags, LeftOverLoggingIsSeen) {
  // For the saved previous value the key alone is enough, even when null, whereas ngx_log_on has
  // to hold something other than 0. JSON that is not an object has no flags.
  EXPECT_TRUE(saved_ngx_log_flags(*base::parse_json(R"({"ngx_log_prev":null})")));
  EXPECT_TRUE(saved_ngx_log_flags(*base::parse_json(R"({"ngx_log_on":"x"})")));
  EXPECT_FALSE(saved_ngx_log_flags(*base::parse_json(R"({"ngx_log_on":0})")));
  EXPECT_FALSE(saved_ngx_log_flags(*base::parse_json(R"([1])")));
}

}  // namespace
}  // namespace vq::gamesettings
