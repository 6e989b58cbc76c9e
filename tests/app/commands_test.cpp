/*
 * Checks the tray's replies, balloons and translations, the stored page language, and the exit
 * routine. The exit tests build their steps with recording_steps, whose callbacks write a line to
 * a log instead of touching real processes, windows or sessions, so the order of the exit can be
 * compared as a list of strings. Some callbacks also note the state they find, such as whether the
 * exit flag is set or the instance record is still on disk. The flag is shared by the whole
 * program, so the helper resets it before each exit.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "app/app_info.h"
#include "app/exit_routine.h"
#include "app/instance_record.h"
#include "app/player_language.h"
#include "app/tray_commands.h"
#include "common/live_view.h"
#include "core/tray.h"
#include "file_helpers.h"
#include "router_test_context.h"

namespace vq::app {
namespace {

namespace fs = std::filesystem;
using base::Json;
using testing::TempFolder;
using testing::write_file;

// Types are strict: the text "true" does not count as enabled, a reply that is not an object
// counts as disabled, and a message that is not text becomes an empty string.
TEST(Commands, StartWithWindowsReplies) {
  EXPECT_TRUE(autostart_enabled_from(Json{{"enabled", true}}));
  EXPECT_FALSE(autostart_enabled_from(Json{{"enabled", "true"}}));
  EXPECT_FALSE(autostart_enabled_from(Json::array()));
  EXPECT_EQ(autostart_message_from(Json{{"ok", true}, {"msg", "Listo"}}), "Listo");
  EXPECT_EQ(autostart_message_from(Json{{"msg", 3}}), "");
}

TEST(Commands, OverlayInAWindowSaysWhenItCannotOpen) {
  std::string opened;
  std::string balloon;
  const auto show = [&](std::string_view title, std::string_view text) {
    balloon = std::string(title) + "|" + std::string(text);
  };
  // The opener reports success here, so no balloon may appear; the second call uses the same show
  // callback with an opener that fails.
  open_overlay_in_window(
      8766,
      [&](const std::string& url) {
        opened = url;
        return true;
      },
      show);
  EXPECT_EQ(opened, "http://127.0.0.1:8766/overlay?win=1");
  EXPECT_EQ(balloon, "");
  open_overlay_in_window(
      8766, [](const std::string&) { return false; }, show);
  EXPECT_EQ(balloon, "VQ Control|No se pudo abrir la ventana del overlay.");
}

TEST(Commands, StartBalloons) {
  EXPECT_EQ(start_balloon(true).title, "VQ Control está listo");
  EXPECT_EQ(start_balloon(false).title, "VQ Control está en la bandeja");
}

// The tray as start-up configures it, with the player's language English: every entry and balloon
// through the program's own table, the tooltip (name and version) as it is.
TEST(Commands, AnEnglishPlayerGetsAnEnglishTrayAndBoxes) {
  core::TrayConfig tray;
  tray.app_name = std::string(kDisplayName);
  tray.tooltip = tray_tooltip();
  tray.overlay_enabled = [] { return false; };
  // The fixed true asks for English whatever the preferences hold, so this test does not depend on
  // a stored language.
  tray.words = [](std::string_view spanish) { return in_player_language(spanish, true); };
  std::vector<std::string> shown;
  // Both window states go into one list: six texts with the window hidden, then five with it
  // shown.
  for (const bool window_shown : {false, true}) {
    // Separators are left out, and so is entry 1 on the second pass, which keeps the tooltip line
    // from being expected twice.
    for (const auto& entry : core::tray_menu_entries(tray, window_shown, {std::string(kOverlayWindowEntry)}))
      if (!entry.separator && !(window_shown && entry.id == 1)) shown.push_back(entry.text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{
                       tray_tooltip(), "Show VQ Control", "In-game overlay", "Show the overlay in a window",
                       "Open when Windows starts", "Quit VQ Control", "Hide the window", "In-game overlay",
                       "Show the overlay in a window", "Open when Windows starts", "Quit VQ Control"}));

  // Goes through the tray's own words callback, so the balloons are checked along the same path as
  // the menu entries.
  const auto english = [&tray](std::string_view spanish) { return core::tray_words(tray, spanish); };
  EXPECT_EQ(english(core::still_running_title(kDisplayName)), "VQ Control is still running");
  EXPECT_EQ(english(core::kStillRunningText),
            "You closed the window, but the app is still in the tray. Double-click the icon to open it "
            "again, or right-click → Quit to end it.");
  EXPECT_EQ(english(start_balloon(true).title), "VQ Control is ready");
  EXPECT_EQ(english(start_balloon(false).text),
            "Double-click the icon to open the window. Right-click for the menu and to quit.");
  EXPECT_EQ(english(kOverlayWindowFailed), "The overlay window could not be opened.");
  // This text contains version numbers, so its translation has to carry them over: 2.3.100 is the
  // copy already open and kVersion is this one.
  EXPECT_EQ(in_player_language(version_clash_text("2.3.100", true), true),
            fmt::format("A VQ Control is already open (v2.3.100) and this one is v{}.\n\nClose it from its "
                        "icon in the system tray (right-click → Quit) and open VQ Control again to use the "
                        "new version.",
                        kVersion));
  // With false the advice changes: the other copy is to be closed from its window instead of from
  // the tray icon.
  EXPECT_TRUE(in_player_language(version_clash_text("2.3.100", false), true)
                  .ends_with("Close it with «Quit VQ Control», at the bottom left of its window, and open VQ "
                             "Control again to "
                             "use the new version."));
  EXPECT_EQ(in_player_language(kPortFailure, true),
            "VQ Control's local server could not be opened (ports in use).");
  // Spanish stays Spanish.
  EXPECT_EQ(in_player_language(kOverlayWindowFailed, false), kOverlayWindowFailed);
}

// The pages' language is kept in the preferences only when it changes, and a player who never chose
// English writes nothing.
TEST(Commands, ThePagesLanguageIsKeptForTheNextStart) {
  common::LiveView view("ajustes.json", Json{{"alert_beep", false}});
  // The result tells whether something was stored. Spanish with no key present is already the
  // default, so nothing is written.
  EXPECT_FALSE(keep_page_language(view, false));
  EXPECT_FALSE(view.preferences.snapshot().contains("lang"));
  EXPECT_FALSE(english_kept(view.preferences.snapshot()));
  EXPECT_TRUE(keep_page_language(view, true));
  EXPECT_FALSE(keep_page_language(view, true));
  EXPECT_TRUE(english_kept(view.preferences.snapshot()));
  // Going back to Spanish is a change from the stored English, so "es" is written and the key
  // stays; the other preference is untouched.
  EXPECT_TRUE(keep_page_language(view, false));
  EXPECT_EQ(view.preferences.snapshot(), (Json{{"alert_beep", false}, {"lang", "es"}}));
  // The match is exact, so capital letters do not count as English, and neither do absent
  // preferences.
  EXPECT_FALSE(english_kept(Json{{"lang", "EN"}}));
  EXPECT_FALSE(english_kept(std::nullopt));
}

struct ExitLog {
  std::vector<std::string> steps;
};

// Builds exit steps that only record. The callbacks hold a reference to log, so the log must
// outlive the steps and the routine that takes them; data is copied where a callback needs it.
ExitSteps recording_steps(const fs::path& data, ExitLog& log) {
  app_exiting.store(false);  // as in a program that has not begun its exit
  ExitSteps steps;
  steps.data_dir = data;
  steps.own_pid = 500;
  // An absent or empty file gives no value, so the parser is never handed empty text.
  steps.read_json_file = [](const fs::path& path) -> std::optional<Json> {
    const std::string text = testing::read_file(path);
    if (text.empty()) return std::nullopt;
    return Json::parse(text);
  };
  // Each row is pid, parent pid and program name. With own pid 500, 10 is a PresentMon started by
  // this copy and 11 is someone else's; 13 is a child of this copy but another program; 14 and 15
  // are the hardware monitor under this copy and under another parent.
  steps.list_processes = [&log] {
    log.steps.push_back("list");
    return std::vector<ProcessRow>{
        {10, 500, "PresentMon-2.3.0-x64.exe"}, {11, 77, "presentmon.exe"},
        {12, 77, "PresentMon64.exe"},          {13, 500, "chrome.exe"},
        {14, 500, "LibreHardwareMonitor.exe"}, {15, 77, "LibreHardwareMonitor.exe"}};
  };
  // Pid 12 has a foreign parent in the list, so only this answer marks it as ours.
  steps.presentmon_child_pid = [] { return 12u; };
  steps.hardware_monitor_child_pid = [] { return 14u; };
  // Closing and killing are logged apart, because PresentMon is expected to be killed and the
  // hardware monitor to be closed.
  steps.close_process = [&log](std::uint32_t pid) { log.steps.push_back("close " + std::to_string(pid)); };
  steps.kill_process = [&log](std::uint32_t pid) { log.steps.push_back("kill " + std::to_string(pid)); };
  steps.stop_presentmon_sessions = [&log] { log.steps.push_back("sessions"); };
  steps.stop_cpu_trace_session = [&log] { log.steps.push_back("cpu trace"); };
  steps.stop_net_trace_session = [&log] { log.steps.push_back("net trace"); };
  steps.close_app_window = [&log] { log.steps.push_back("app window"); };
  steps.close_overlay_window = [&log] { log.steps.push_back("overlay"); };
  steps.close_tray = [&log] { log.steps.push_back("tray"); };
  steps.restore_timer_and_affinities = [&log] { log.steps.push_back("timer"); };
  // The recording ends while PresentMon still delivers frames.
  steps.save_running_recording = [&log] {
    // The log text depends on the flag at this moment, so a routine that set it before saving
    // would fail the order comparison.
    log.steps.push_back(app_exiting.load() ? "recording, frames already stopped" : "recording");
  };
  // Putting back the game mode may take seconds; by then the copy no longer claims to be the one that runs.
  steps.release_game_mode = [&log, data] {
    // Looks at the disk when the step runs, which shows whether the instance record was removed
    // before this point and not merely by the end.
    log.steps.push_back(fs::exists(data / "instancia.json") ? "game mode, a record there" : "game mode");
  };
  steps.repair_leftover_changes = [&log] { log.steps.push_back("repair"); };
  steps.final_pause = std::chrono::milliseconds(0);
  return steps;
}

TEST(Commands, TrayExitRunsTheStepsInOrder) {
  TempFolder folder("commands");
  // The record carries pid 500, the same as own_pid, so the exit may delete it.
  write_file(folder.path() / "instancia.json", make_instance_record(8765, 500).dump());
  ExitLog log;
  ExitRoutine routine(recording_steps(folder.path(), log));
  routine.run_steps(true);
  EXPECT_FALSE(fs::exists(folder.path() / "instancia.json"));
  EXPECT_TRUE(app_exiting.load());
  // The recording is saved before PresentMon is stopped, and the process list is read before the
  // kills that depend on it. Pid 10 goes because of its parent, 12 because it is the known child;
  // 11, 13 and 15 are left alone.
  EXPECT_EQ(log.steps, (std::vector<std::string>{"timer", "recording", "game mode", "repair", "list",
                                                 "sessions", "kill 10", "kill 12", "close 14", "cpu trace",
                                                 "net trace", "app window", "overlay", "tray"}));
}

TEST(Commands, PageExitLeavesTheBrowserWindowAndOthersRecords) {
  TempFolder folder("commands");
  // Pid 501 is not this copy's, so the record must survive, and the game mode step still sees it.
  write_file(folder.path() / "instancia.json", make_instance_record(8765, 501).dump());
  ExitLog log;
  ExitRoutine routine(recording_steps(folder.path(), log));
  routine.run_steps(false);
  EXPECT_TRUE(fs::exists(folder.path() / "instancia.json"));
  // Same order as the tray exit but without "app window": passing false leaves that window open,
  // while the overlay and the tray still close.
  EXPECT_EQ(log.steps, (std::vector<std::string>{"timer", "recording", "game mode, a record there", "repair",
                                                 "list", "sessions", "kill 10", "kill 12", "close 14",
                                                 "cpu trace", "net trace", "overlay", "tray"}));
}

// The monitor is closed only when the known child pid is in the process list under the monitor's
// name. Pid 14 has the right name and parent, yet stays open here because it is not the reported
// child. PresentMon is treated differently: there the parent alone is enough.
TEST(Commands, ExitLeavesAHardwareMonitorItDidNotStart) {
  TempFolder folder("commands");
  for (const std::uint32_t monitor : {0u, 13u, 99u}) {  // none, a pid that is another program, a gone one
    ExitLog log;
    ExitSteps steps = recording_steps(folder.path(), log);
    steps.hardware_monitor_child_pid = [monitor] { return monitor; };
    ExitRoutine routine(std::move(steps));
    routine.run_steps(false);
    // Only close_process writes entries that begin with "close", so a count of zero means no
    // process was asked to close.
    EXPECT_EQ(std::count_if(log.steps.begin(), log.steps.end(),
                            [](const std::string& step) { return step.starts_with("close"); }),
              0)
        << monitor;
  }
}

// Almost all actions are left unset, and the routine has to skip them rather than call them.
TEST(Commands, ExitWithoutItsActionsStillRuns) {
  TempFolder folder("commands");
  write_file(folder.path() / "instancia.json", R"({"port":8765,"pid":"500"})");
  ExitSteps steps;
  steps.data_dir = folder.path();
  steps.own_pid = 500;
  steps.final_pause = std::chrono::milliseconds(0);
  ExitLog unused;
  // Borrows only the file reader; the other callbacks are dropped with the temporary. The call
  // also resets the exit flag.
  steps.read_json_file = recording_steps(folder.path(), unused).read_json_file;
  ExitRoutine routine(std::move(steps));
  routine.run_steps(true);
  EXPECT_TRUE(fs::exists(folder.path() / "instancia.json"));  // the pid as a string: left in place
}

// A stop met while the exit runs: from another thread it waits for the exit to end the process; from
// one of the exit's own steps it cannot wait for itself, and the process ends then, the steps having run
// once.
TEST(Commands, AStopDuringTheExitRunsItOnceAndNeverWaitsForItself) {
  // Thrown in place of ending the process, so control leaves the routine without returning to the
  // step that asked for the end.
  struct Ended {};
  // Held by shared_ptr in both the test and the detached thread, so it stays alive if the test
  // gives up waiting first.
  struct Run {
    ExitLog log;
    std::unique_ptr<ExitRoutine> routine;
    std::atomic<int> ends{0};
    std::promise<void> ended;
  };
  TempFolder folder("commands");
  const auto shared = std::make_shared<Run>();
  ExitSteps steps = recording_steps(folder.path(), shared->log);
  // Calls run again from inside a step, on the same thread. The raw pointer avoids a cycle, since
  // Run owns the routine and the routine owns this callback.
  steps.release_game_mode = [raw = shared.get()] {
    raw->log.steps.emplace_back("game mode");
    raw->routine->run(false);  // the program stopped by a part this step reached
  };
  steps.end_process = [raw = shared.get()] {
    ++raw->ends;
    throw Ended{};
  };
  shared->routine = std::make_unique<ExitRoutine>(std::move(steps));
  // Detached, because joining a thread that waits for itself would hang the whole test program
  // instead of failing this test.
  std::thread([shared] {
    try {
      shared->routine->run(false);
    } catch (const Ended&) {
      shared->ended.set_value();
    }
  }).detach();
  // ASSERT stops here on a timeout, since the log could still be changing. Once the future is
  // ready the thread has finished writing, and reading the log needs no lock.
  ASSERT_EQ(shared->ended.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready)
      << "the exit waited for itself";
  EXPECT_EQ(shared->ends.load(), 1);
  // Nothing follows "game mode": the inner run ends the process at once, without repeating the
  // earlier steps or going on to the later ones.
  EXPECT_EQ(shared->log.steps, (std::vector<std::string>{"timer", "recording", "game mode"}));
}

}  // namespace
}  // namespace vq::app
