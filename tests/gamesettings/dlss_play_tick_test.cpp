/*
 * Plays whole matches through the DLSS measurement engine with a fake clock and a fake frame
 * capture, one second per tick. A tick is given the play state and server, pulls the new frames
 * and returns notices, progress window actions and log lines, which Play gathers for the checks. A
 * stretch starts after 45 s on a server and ends when play or the server goes away, or at the 15
 * minute cut. It then either closes as a measurement or counts as a failed attempt.
 */
#include "gamesettings/dlss_play_tick.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vq::gamesettings {
namespace {

// A frame capture that delivers `per_tick` frames of 10 ms (GPU 9.5, CPU 4) every tick.
class FakeCapture {
 public:
  explicit FakeCapture(std::size_t per_tick) : per_tick_(per_tick) {}
  // The first function gives the total so far and the second the frames after a cursor: with 300
  // delivered, cursor 200 yields 100 frames. Both hold a pointer to this object, so the source
  // must not be kept after the capture moves or dies; tick makes a new one for each call.
  DlssFrameSource source() {
    return {[this] { return total_; },
            [this](std::uint64_t cursor) -> std::optional<frames::FrameSeries> {
              // A cursor ahead of the total cannot be served and gives nothing, while one equal to
              // it gives an empty series.
              if (cursor > total_) return std::nullopt;
              frames::FrameSeries series;
              const std::size_t n = total_ - cursor;
              series.ft.assign(n, 10.0);
              series.gb.assign(n, 9.5);
              series.cb.assign(n, 4.0);
              return series;
            }};
  }
  void advance() { total_ += per_tick_; }

 private:
  std::size_t per_tick_;
  std::uint64_t total_ = 0;
};

struct Play {
  DlssState state;
  // 100 frames of 10 ms make one second, the same step by which the clock moves, so recorded time
  // and clock time agree.
  FakeCapture capture{100};
  double now = 1000.0;
  bool english = false;
  std::vector<std::string> titles;
  std::vector<std::string> progress_titles;
  int progress_hidden = 0;
  std::vector<std::string> logs;

  DlssTickResult tick(bool playing, const std::string& server, bool analysis_on = false) {
    // Frames arrive before the engine runs, so the first tick already finds 100, and they keep
    // coming when nobody is playing.
    capture.advance();
    const DlssTickInputs in{playing, analysis_on, server, now, english};
    DlssTickResult result = dlss_engine_tick(state, in, capture.source());
    now += 1.0;
    for (const DlssNotice& n : result.notices) titles.push_back(n.title);
    for (const DlssProgress& p : result.progress) {
      // Only showing and hiding the progress window are recorded; other actions leave no trace
      // here.
      if (p.action == DlssProgress::Action::show) progress_titles.push_back(p.title);
      if (p.action == DlssProgress::Action::hide) ++progress_hidden;
    }
    for (const std::string& line : result.log_lines) logs.push_back(line);
    return result;
  }
  void ticks(int count, bool playing, const std::string& server, bool analysis_on = false) {
    for (int i = 0; i < count; ++i) tick(playing, server, analysis_on);
  }
};

Play armed_play(std::string gpu = "NVIDIA GeForce RTX 4080") {
  Play play;
  play.state.armed = true;
  play.state.gpu_name = std::move(gpu);
  // With a path set the engine returns log lines and may write to disk. Tests that leave it set
  // remove the folder at the end, and the others clear it first.
  play.state.state_path = std::filesystem::temp_directory_path() / "vq_dlss_play_tick" / "dlss_analisis.json";
  return play;
}

TEST(DlssPlayTick, AMatchLongEnoughClosesTheMeasurement) {
  Play play = armed_play();
  play.state.state_path.reset();
  play.ticks(44, true, "10.0.0.1:3074");
  EXPECT_FALSE(play.state.started);  // waiting 45 s on a new server
  // About 119 s are recorded after the wait, enough to close but not yet closed.
  play.ticks(120, true, "10.0.0.1:3074");
  EXPECT_TRUE(play.state.started);
  EXPECT_TRUE(play.state.meas.empty());  // reaching the thresholds does not close
  // An empty server ends the match even though the game is still being played.
  play.tick(true, "");
  ASSERT_EQ(play.state.meas.count('K'), 1u);
  EXPECT_EQ(play.state.last, 'K');
  EXPECT_FALSE(play.state.armed);
  EXPECT_EQ(play.state.running.frames, 0u);
  EXPECT_TRUE(dlss_revision_requested().exchange(false));
  ASSERT_FALSE(play.titles.empty());
  EXPECT_EQ(play.titles.front(), "PARTIDA ANALIZADA");
  EXPECT_TRUE(play.logs.empty());  // nothing is logged without the state's file
}

// With English chosen the progress window and every notice speak English; the log stays Spanish.
TEST(DlssPlayTick, EnglishChosenShowsTheEnglishNotices) {
  Play play = armed_play();
  play.english = true;
  for (int match = 0; match < 3; ++match) {
    // Of 60 s on each server 45 are spent waiting, so only about 15 s are recorded, too little for
    // a measurement. A new address each time makes every round a new match.
    play.ticks(60, true, "10.0.0." + std::to_string(match + 1));
    play.tick(false, "");
  }
  EXPECT_EQ(play.progress_titles, std::vector<std::string>(3, "ANALYZING YOUR CPU AND GPU"));
  EXPECT_EQ(play.titles,
            (std::vector<std::string>{"ANALYSIS NOT FINISHED", "ANALYSIS NOT FINISHED", "ANALYSIS STOPPED"}));
  EXPECT_EQ(play.logs.back(), "dlss: 3 intentos sin completar: se deja de analizar");
  std::filesystem::remove_all(play.state.state_path->parent_path());

  Play closing = armed_play();
  closing.english = true;
  closing.state.state_path.reset();
  // 170 s less the wait leaves about 125 s, enough for the notice of success.
  closing.ticks(170, true, "10.0.0.1:3074");
  closing.tick(true, "");
  ASSERT_FALSE(closing.titles.empty());
  EXPECT_EQ(closing.titles.front(), "MATCH ANALYZED");
  (void)dlss_revision_requested().exchange(false);
}

TEST(DlssPlayTick, ShortStretchesCountAsFailsAndTheThirdStops) {
  Play play = armed_play();
  for (int match = 0; match < 3; ++match) {
    play.ticks(60, true, "10.0.0." + std::to_string(match + 1));
    play.tick(false, "");
  }
  EXPECT_EQ(play.titles,
            (std::vector<std::string>{"ANÁLISIS INCOMPLETO", "ANÁLISIS INCOMPLETO", "ANÁLISIS DETENIDO"}));
  EXPECT_FALSE(play.state.armed);
  EXPECT_EQ(play.state.fails, 3);
  EXPECT_GT(play.state.running.frames, 0u);  // unfinished counts are kept
  EXPECT_EQ(play.logs.back(), "dlss: 3 intentos sin completar: se deja de analizar");
  std::filesystem::remove_all(play.state.state_path->parent_path());
}

TEST(DlssPlayTick, TheFifteenMinuteCutClosesAndWaitsForAnotherServer) {
  Play play = armed_play();
  // 45 s of waiting and then 900 s of recording reach the 15 minute limit without leaving the
  // server.
  play.ticks(46 + 900, true, "10.0.0.9", true);
  EXPECT_EQ(play.state.meas.count('K'), 1u);
  EXPECT_EQ(play.state.cut_server, "10.0.0.9");
  // Closing disarmed the state. Arming it again by hand shows that the remembered server, not the
  // missing request, is what holds recording back.
  play.state.armed = true;
  play.ticks(5, true, "10.0.0.9", true);
  EXPECT_FALSE(play.state.started);
  EXPECT_EQ(play.logs.back(), "dlss: análisis cortado a los 15 min: esperando otro servidor");
  std::filesystem::remove_all(play.state.state_path->parent_path());
}

// Asked again while a stretch is recorded, the measurement starts over inside that stretch: its one
// progress window stays up and still ends with the stretch, whether the stretch closes or falls short.
TEST(DlssPlayTick, ArmingWhileRecordingStillEndsTheProgressWindow) {
  // The seconds are counted from the second request: 150 are enough to close, 20 fall short.
  for (const auto& [seconds_after, end_notice] :
       std::vector<std::pair<int, std::string>>{{150, "PARTIDA ANALIZADA"}, {20, "ANÁLISIS INCOMPLETO"}}) {
    Play play = armed_play();
    play.state.state_path.reset();
    play.ticks(60, true, "10.0.0.1:3074");
    ASSERT_TRUE(play.state.started);
    EXPECT_EQ(dlss_arm_locked(play.state, std::nullopt)["ok"], true);
    play.ticks(seconds_after, true, "10.0.0.1:3074");
    // In the short case the sum must stay under 21 s. Had the 15 s or so from before the request
    // been kept, it would be about 35 s.
    EXPECT_LT(play.state.running.frame_time_sum, (seconds_after + 1) * 1000.0);  // counted from the new start
    play.tick(true, "");
    EXPECT_EQ(play.progress_titles.size(), 1u) << end_notice;
    EXPECT_EQ(play.progress_hidden, 1) << end_notice;
    ASSERT_FALSE(play.titles.empty()) << end_notice;
    EXPECT_EQ(play.titles.front(), end_notice);
  }
  (void)dlss_revision_requested().exchange(false);
}

TEST(DlssPlayTick, StatusLinesNameWhyNothingIsRecorded) {
  Play play = armed_play("AMD Radeon RX 7800 XT");
  play.ticks(100, true, "10.0.0.1");
  // One line for 100 ticks: a reason is logged when it first applies, not on each tick.
  EXPECT_EQ(play.logs,
            (std::vector<std::string>{"dlss: la tarjeta no es NVIDIA RTX (AMD Radeon RX 7800 XT)"}));
  EXPECT_EQ(play.state.running.frames, 0u);

  Play fsr = armed_play();
  fsr.state.upscaler = "FSR";
  fsr.tick(true, "10.0.0.1");
  Play done = armed_play();
  done.state.armed = false;
  done.ticks(3, true, "10.0.0.1");
  EXPECT_EQ(fsr.logs, (std::vector<std::string>{"dlss: el juego no usa DLSS (escalado: FSR)"}));
  EXPECT_EQ(done.logs,
            (std::vector<std::string>{"dlss: ya hay análisis (pulsa «Analizar mi partida…» para repetir)"}));
}

}  // namespace
}  // namespace vq::gamesettings
