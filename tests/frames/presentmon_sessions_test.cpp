/*
 * Pins down how capture sessions are named, ended and started, and what the player is told about
 * other tools' sessions. A session name is built from the game's executable; such names then
 * decide what is ended at exit, at uninstall or as a leftover, and what is passed over in the
 * search for rival tools. Callbacks that record the names they get take the place of the real
 * stop, so no session on the machine is touched. The last two tests compare argument lists entry
 * by entry, so order counts.
 */
#include "frames/presentmon_sessions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/file_path.h"
#include "frames/presentmon_args.h"

namespace vq::frames {
namespace {

using base::Json;

// Without an executable there is no underscore; with one it stays even when nothing usable
// follows, as for "-.-". The rest is lower-cased, loses its .exe ending, even a doubled one, and
// drops punctuation: "cod24-cod.exe" gives "cod24cod".
TEST(PresentMonSessionName, SuffixFromTheExecutable) {
  struct Case {
    std::optional<std::string_view> exe;
    std::string_view name;
  };
  for (const Case& c : {Case{std::nullopt, "VQControlPM"}, Case{"cod.exe", "VQControlPM_cod"},
                        Case{"cod24-cod.exe", "VQControlPM_cod24cod"}, Case{"BF6.EXE", "VQControlPM_bf6"},
                        Case{"game.exe.exe", "VQControlPM_game"}, Case{"Game_2", "VQControlPM_game2"},
                        Case{"-.-", "VQControlPM_"}}) {
    EXPECT_EQ(presentmon_session_name(c.exe), c.name);
  }
}

// The exit ends the default session and Battlefield 6's of earlier versions, then each other one the
// run started; a copy that was ended by the uninstaller leaves the sessions of the served games that
// are followed by name, which the uninstaller finds in the games table.
TEST(OwnSessionsToEnd, AtExitAndAtUninstall) {
  // The two fixed names come first and once each, though the run's own list holds bf6 as well; the
  // others keep their given order.
  EXPECT_EQ(
      sessions_to_end_at_exit({"VQControlPM", "VQControlPM_arena", "VQControlPM_bf6", "VQControlPM_x"}),
      (std::vector<std::string>{"VQControlPM", "VQControlPM_bf6", "VQControlPM_arena", "VQControlPM_x"}));
  EXPECT_EQ(sessions_to_end_at_exit({}), (std::vector<std::string>{"VQControlPM", "VQControlPM_bf6"}));

  // Six entries give two names: the one marked cod is left out, Arena.exe and arena.exe fall
  // together, solo.exe has no cod field and the last has no exe.
  const base::Json games = base::Json::parse(R"([
    {"exe": "cod25-cod.exe", "cod": true}, {"exe": "Arena.exe", "cod": false}, {"exe": "bf6.exe", "cod": false},
    {"exe": "arena.exe", "cod": false}, {"exe": "solo.exe"}, {"cod": false}])");
  EXPECT_EQ(served_game_sessions(games), (std::vector<std::string>{"VQControlPM_arena", "VQControlPM_bf6"}));
  EXPECT_TRUE(served_game_sessions(base::Json::object()).empty());
}

// The start ends what an earlier run left on a thread of its own, beside the engine's first capture:
// a session this run started is spared, and one it starts while a stop runs waits for that stop.
TEST(LeftoverSessions, SpareThisRunsOwnAndHoldANewOneUntilTheStopEnds) {
  // The note goes into state that no object here owns, so it can outlast the test; the names used
  // here appear in no other test of this file.
  note_started_session("VQControlPM_leftovertest");
  std::vector<std::string> stopped;
  const auto record_stop = [&stopped](const std::string&, const std::string& session) {
    stopped.push_back(session);
  };
  // Spared although its case differs from the noted name: the comparison ignores case.
  end_leftover_session(record_stop, "pm.exe", "vqcontrolpm_LEFTOVERTEST");
  end_leftover_session(record_stop, "pm.exe", "VQControlPM_crashed");
  EXPECT_EQ(stopped, (std::vector<std::string>{"VQControlPM_crashed"}));

  std::atomic<bool> stopping = false;
  std::atomic<bool> done = false;
  // The stop is held open for 200 ms on a second thread, and the loop below waits until it has
  // begun. A note that did not wait for it would return while done is still false.
  std::thread leftover([&] {
    end_leftover_session(
        [&](const std::string&, const std::string&) {
          stopping = true;
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          done = true;
        },
        "pm.exe", "VQControlPM_slowstop");
  });
  while (!stopping) std::this_thread::yield();
  note_started_session("VQControlPM_slowstop");
  // EXPECT carries on to the join; returning early with the thread still joinable would end the
  // whole process.
  EXPECT_TRUE(done) << "a capture noted during the stop went ahead before the stop ended";
  leftover.join();
}

TEST(RivalToolLabel, FirstMatchingPatternAndOwnSessionsSkipped) {
  // The order of the patterns matters: PresentMon_FrameView and PresentMonIntt get their own
  // labels before the general PresentMon one can take them. "myocat" shows that the letters inside
  // a longer name are not enough, and "vqcontrol-frameview" that an own name is skipped before any
  // pattern is tried.
  const std::vector<RivalSession> got = rival_tool_label(
      {"OCAT_Session", "myocat", "VQControlPM_cod", "vqcontrol-frameview", "PresentMon_FrameView",
       "ExitLag ETW", "PresentMonIntt", "Unrelated", "CapFrameX_1", "PresentMon_xyz"});
  EXPECT_EQ(got, (std::vector<RivalSession>{{"OCAT_Session", "OCAT"},
                                            {"PresentMon_FrameView", "NVIDIA app (estadísticas)"},
                                            {"ExitLag ETW", "ExitLag"},
                                            {"PresentMonIntt", "Intel PresentMon (ventana)"},
                                            {"CapFrameX_1", "CapFrameX"},
                                            {"PresentMon_xyz", "otro PresentMon"}}));
}

TEST(FreeCaptureSessions, StopsOthersOnceEachAndSparesFrameView) {
  std::vector<std::string> stopped_names;
  const SessionControl control{
      [] {
        return std::vector<std::string>{"PresentMon_a", "PresentMon_b", "FrameView_x", "CapFrameX"};
      },
      [&](const std::string& name) {
        stopped_names.push_back(name);
        return std::pair{name == "CapFrameX" ? 5 : 0, std::string()};
      }};
  const FreedSessions freed = free_capture_sessions(control);
  // Both PresentMon sessions are stopped, but they share one label, which is reported once. The
  // nonzero code puts CapFrameX under failed.
  EXPECT_EQ(stopped_names, (std::vector<std::string>{"PresentMon_a", "PresentMon_b", "CapFrameX"}));
  EXPECT_EQ(freed.stopped, (std::vector<std::string>{"otro PresentMon"}));
  EXPECT_EQ(freed.failed, (std::vector<std::string>{"CapFrameX"}));
  // What Windows would not let close is named beside what was freed.
  EXPECT_EQ(
      pm_free_reply(freed),
      (Json{{"ok", true},
            {"done", {"otro PresentMon"}},
            {"msg",
             "Liberado: otro PresentMon. Windows no dejó cerrar: CapFrameX. VQ Control intentará leer los "
             "FPS por otro camino."},
            {"failed", {"CapFrameX"}}}));
}

TEST(PmFreeReply, FreedFailedOrNothing) {
  EXPECT_EQ(pm_free_reply({{"OCAT"}, {}})["msg"],
            "Listo: se liberaron OCAT. Los FPS aparecen en unos segundos.");
  EXPECT_EQ(pm_free_reply({{}, {"OCAT", "CapFrameX"}})["msg"],
            "Windows no dejó cerrar: OCAT, CapFrameX. VQ Control intentará leer los FPS por otro camino.");
  // Nothing to free is still ok, and both lists are present but empty.
  EXPECT_EQ(pm_free_reply({}), (Json{{"ok", true},
                                     {"done", Json::array()},
                                     {"msg", "No había sesiones que liberar."},
                                     {"failed", Json::array()}}));
}

TEST(PresentMonArgVariants, ProcessIdModeAlwaysUsesTheFixedSession) {
  // With no executable name the process id selects the game. The session name passed in is
  // dropped, and the first variant writes to stdout even though a CSV path is given.
  const std::vector<ArgList> lists = presentmon_arg_variants({1234, std::nullopt, "ignored", "C:/x.csv"});
  ASSERT_EQ(lists.size(), 6u);
  EXPECT_EQ(lists[0],
            (ArgList{"--process_id", "1234", "--output_stdout", "--stop_existing_session", "--session_name",
                     "VQControlPM", "--terminate_on_proc_exit", "--no_console_stats", "--track_pc_latency"}));
  EXPECT_EQ(lists[3].size(), 6u);
}

TEST(PresentMonArgVariants, NameModeAndFileMode) {
  const std::vector<ArgList> lists = presentmon_arg_variants({1, "cod.exe", "VQControlPM_cod", std::nullopt});
  ASSERT_EQ(lists.size(), 4u);
  EXPECT_EQ(lists[3], (ArgList{"--process_name", "cod.exe", "--output_stdout", "--stop_existing_session",
                               "--session_name", "VQControlPM_cod", "--no_console_stats", "--no_track_input",
                               "--no_track_gpu"}));
  // The CSV lies beside the log and takes its name from the session.
  const auto csv = presentmon_csv_path("data/presentmon.log", "VQControlPM_cod");
  EXPECT_EQ(csv, std::filesystem::path("data") / "VQControlPM_cod.csv");
  const std::vector<ArgList> file = presentmon_arg_variants({1, "cod.exe", "VQControlPM_cod", csv});
  const std::string csv_text = base::path_to_utf8(csv);
  EXPECT_EQ(file[1], (ArgList{"--process_name", "cod.exe", "--output_file", csv_text,
                              "--stop_existing_session", "--session_name", "VQControlPM_cod"}));
  EXPECT_EQ(output_file_of(file[1]), csv_text);
  EXPECT_FALSE(output_file_of(lists[1]));
}

}  // namespace
}  // namespace vq::frames
