// The watchdog of a running capture, judged on plain facts with its actions recorded.
#include <gtest/gtest.h>

#include "engine/capture_control.h"

namespace vq::engine {
namespace {

// An arbitrary moment, large enough for the tests to subtract from it; every time in this file is
// relative to it.
constexpr double kNow = 10'000;

// Stands in for the outside world: the watchdog's requests are written here instead of being
// carried out, and sessions is the answer it gets when it asks which ones are running.
struct Recorded {
  std::vector<std::string> restarts, lines, ended;
  // Separate lists cannot tell which call came first, so the two actions whose order matters are
  // also noted here.
  std::vector<std::string> order;  // "end" and "restart", as they were asked for
  int rival_frees = 0;
  std::vector<std::string> sessions;
};

// The lambdas hold a reference, so the Recorded must outlive the returned actions. Sessions are
// read when asked for, which lets a test set them at any time before the call.
WatchActions actions_into(Recorded& r) {
  return WatchActions{
      [&r](std::string_view reason) {
        r.restarts.emplace_back(reason);
        r.order.emplace_back("restart");
      },
      [&r](std::string_view line) { r.lines.emplace_back(line); },
      [&r] { return r.sessions; },
      [&r] { ++r.rival_frees; },
      [&r](const std::string& session) {
        r.ended.push_back(session);
        r.order.emplace_back("end");
      },
  };
}

// A game in front whose default-session capture started 13 s ago and printed nothing.
WatchFacts silent_game() {
  // At 13 s the run is just past the 12 s allowed for a first answer. Equal foreground and target
  // ids mean that the game is in front.
  WatchFacts facts;
  facts.now = kNow;
  facts.has_target = true;
  facts.game_target = true;
  facts.target_pid = 500;
  facts.target_exe = "cod25-cod.exe";
  facts.game_title = "Vequara";
  facts.status_text = "Iniciando captura de cuadros…";
  facts.started_at = kNow - 13;
  facts.foreground_pid = 500;
  return facts;
}

// The same capture with output that has stopped for `idle` seconds.
WatchFacts stopped_frames(double idle) {
  // The start is moved back to 100 s so that the last frame, not the start, is the later of the
  // two moments and decides how long nothing has arrived.
  WatchFacts facts = silent_game();
  facts.has_output = true;
  facts.status_text = "Capturando cuadros";
  facts.started_at = kNow - 100;
  facts.last_frame = kNow - idle;
  return facts;
}

TEST(CaptureWatchdog, ASilentRunIsRestartedAndTheRivalsNamed) {
  CaptureState capture;
  Recorded r;
  r.sessions = {"Circular Kernel Context Logger", "VQControlPM", "CapFrameX_1", "capframex_2",
                "PresentMon_x"};
  // Of the five sessions only three belong to rivals, and they give two labels, as the two
  // spellings of one tool are merged. The log line still lists all five.
  const std::string text = watch_capture(capture, silent_game(), actions_into(r));
  EXPECT_EQ(r.restarts, std::vector<std::string>{"sin respuesta de PresentMon en 12 s"});
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0],
            "sesiones de Windows activas (5): Circular Kernel Context Logger, VQControlPM, CapFrameX_1, "
            "capframex_2, PresentMon_x");
  EXPECT_EQ(capture.rival_labels, (std::vector<std::string>{"CapFrameX", "otro PresentMon"}));
  EXPECT_EQ(r.rival_frees, 1);
  EXPECT_EQ(r.ended, std::vector<std::string>{"VQControlPM"});
  // The session is handed to the reader before the run is ended, so the relaunch never loses it.
  EXPECT_EQ(r.order, (std::vector<std::string>{"end", "restart"}));
  EXPECT_EQ(text, rival_wait_text(capture.rival_labels));
  EXPECT_NE(text.find("CapFrameX, otro PresentMon"), std::string::npos);
  EXPECT_EQ(capture.last_restart, kNow);
}

// After a restart the next one must wait more than 20 s, or more than about a minute when rivals
// are known. At exactly 20 s nothing happens yet; at 21 s it does. A quick retry is of little use
// while another tool holds the capture.
TEST(CaptureWatchdog, SilenceRestartsAreSpacedLongerOnceRivalsAreKnown) {
  struct Case {
    std::vector<std::string> rivals;
    double since_restart;
    bool restarts;
  };
  for (const Case& c : {Case{{}, 20, false}, Case{{}, 21, true}, Case{{"CapFrameX"}, 59, false},
                        Case{{"CapFrameX"}, 61, true}}) {
    CaptureState capture;
    capture.rival_labels = c.rivals;
    capture.last_restart = kNow - c.since_restart;
    Recorded r;
    const std::string text = watch_capture(capture, silent_game(), actions_into(r));
    EXPECT_EQ(r.restarts.size(), c.restarts ? 1u : 0u) << c.since_restart;
    // Waiting out the cool-down still names the rivals.
    if (!c.restarts && !c.rivals.empty()) EXPECT_EQ(text, rival_wait_text(c.rivals));
    if (!c.restarts && c.rivals.empty()) EXPECT_EQ(text, "Iniciando captura de cuadros…");
  }
}

TEST(CaptureWatchdog, TheAutoFreeRunsAtMostOncePerMinuteAndNotWithoutRivals) {
  CaptureState capture;
  // Only 30 s have passed since the last freeing, so it is not repeated, but the labels are still
  // refreshed from the session list.
  capture.last_rival_free = kNow - 30;
  Recorded r;
  r.sessions = {"OCAT-1"};
  watch_capture(capture, silent_game(), actions_into(r));
  EXPECT_EQ(r.rival_frees, 0);
  EXPECT_EQ(capture.rival_labels, std::vector<std::string>{"OCAT"});

  CaptureState quiet;
  Recorded none;
  // The program's own session and the system's kernel logger are not rivals, so there is nothing
  // to free and the text names nobody.
  none.sessions = {"VQControlPM", "NT Kernel Logger"};
  EXPECT_EQ(watch_capture(quiet, silent_game(), actions_into(none)), "Reconectando captura de cuadros…");
  EXPECT_EQ(none.rival_frees, 0);
}

TEST(CaptureWatchdog, OutputThatFlowsClearsTheRivalsAndShowsTheReaderText) {
  CaptureState capture;
  capture.rival_labels = {"CapFrameX"};
  WatchFacts facts = stopped_frames(0.5);
  // Flowing frames prove that the rivals no longer matter; keeping their labels would leave the
  // longer wait in force for a later silence.
  facts.frames_active = true;
  Recorded r;
  EXPECT_EQ(watch_capture(capture, facts, actions_into(r)), "Capturando cuadros");
  EXPECT_TRUE(capture.rival_labels.empty());
  EXPECT_TRUE(r.restarts.empty());
}

TEST(CaptureWatchdog, StoppedFramesWithAnotherWindowInFrontNameTheHiddenTarget) {
  struct Case {
    bool game;
    std::optional<std::string> title;
    std::string expected;
  };
  // The name falls back step by step: the game's title, then a generic "the game", and for an
  // ordinary application its executable.
  for (const Case& c : {Case{true, "Vequara", "Vequara está en segundo plano"},
                        Case{true, std::nullopt, "El juego está en segundo plano"},
                        Case{false, std::nullopt, "notepad.exe está en segundo plano"}}) {
    WatchFacts facts = stopped_frames(5);
    facts.game_target = c.game;
    facts.game_title = c.title;
    if (!c.game) facts.target_exe = "notepad.exe";
    // Differs from the target id of 500, so the lack of frames is explained by the hidden window
    // and no restart is asked for.
    facts.foreground_pid = 900;
    CaptureState capture;
    Recorded r;
    const std::string text = watch_capture(capture, facts, actions_into(r));
    EXPECT_TRUE(text.starts_with(c.expected)) << text;
    EXPECT_TRUE(r.restarts.empty());
  }
}

TEST(CaptureWatchdog, StoppedFramesWithTheGameInFrontRestartAfterSixSeconds) {
  CaptureState capture;
  Recorded r;
  // Three stages of the same stop: after 2.5 s the reader's text stays, after 5 s a reconnecting
  // text appears without any action, and after 7.4 s the capture is restarted. The reason gives
  // whole seconds, so 7.4 reads 7.
  EXPECT_EQ(watch_capture(capture, stopped_frames(2.5), actions_into(r)), "Capturando cuadros");
  EXPECT_EQ(watch_capture(capture, stopped_frames(5), actions_into(r)),
            "Sin cuadros nuevos: reconectando la captura…");
  EXPECT_TRUE(r.restarts.empty());
  watch_capture(capture, stopped_frames(7.4), actions_into(r));
  EXPECT_EQ(r.restarts, std::vector<std::string>{"sin cuadros durante 7 s con el juego al frente"});
  // Within 20 s of that restart only the text is shown.
  WatchFacts later = stopped_frames(9);
  // The clock moves 10 s past the restart recorded above, and the last frame moves with it to keep
  // the idle time at 9 s. That is long enough to restart, so only the cool-down holds it back.
  later.now = kNow + 10;
  later.last_frame = later.now - 9;
  EXPECT_EQ(watch_capture(capture, later, actions_into(r)), "Sin cuadros nuevos: reconectando la captura…");
  EXPECT_EQ(r.restarts.size(), 1u);
}

// A session tied to one executable is treated more gently: a stop of 11 s, which would restart a
// shared session, leaves just a log line and the normal text.
TEST(CaptureWatchdog, APerExecutableSessionIsOnlyLoggedAndShowsItsOwnHiddenText) {
  CaptureState capture;
  Recorded r;
  WatchFacts facts = stopped_frames(11);
  facts.per_executable = true;
  facts.target_exe = "game.exe";
  facts.presentmon_running = true;
  EXPECT_EQ(watch_capture(capture, facts, actions_into(r)), "Capturando cuadros");
  EXPECT_EQ(r.lines,
            std::vector<std::string>{"sin cuadros de game.exe desde hace 11 s con el juego al frente "
                                     "(PresentMon sigue abierto: true)"});
  EXPECT_TRUE(r.restarts.empty());
  facts.now += 30;
  // Still the same last frame: 30 s later, 11 s without frames have become 41. The stop is
  // unchanged, and the log line must not be repeated so soon.
  facts.last_frame = facts.now - 41;
  watch_capture(capture, facts, actions_into(r));
  EXPECT_EQ(r.lines.size(), 1u);  // once a minute at most

  facts.foreground_pid = 900;
  EXPECT_EQ(watch_capture(capture, facts, actions_into(r)),
            "El juego está en segundo plano o minimizado y no está dibujando cuadros. Vuelve a la ventana.");
  // The same facts with a shared session switch the text back to the one that names the game.
  facts.per_executable = false;
  EXPECT_TRUE(watch_capture(capture, facts, actions_into(r)).starts_with("Vequara está"));
  EXPECT_TRUE(r.restarts.empty());
}

TEST(CaptureWatchdog, AStartTimeThatIsNotANumberLeavesTheLastFrame) {
  CaptureState capture;
  Recorded r;
  WatchFacts facts = stopped_frames(7.4);
  // Ordering comparisons with NaN are false, so picking the later of start and last frame could
  // let the NaN through. The last frame has to win, leaving 7.4 s without frames and one restart.
  facts.started_at = std::nan("");
  watch_capture(capture, facts, actions_into(r));
  EXPECT_EQ(r.restarts.size(), 1u);
}

}  // namespace
}  // namespace vq::engine
