/*
 * Checks how the game to measure is chosen from the process list and what follows from that
 * choice. A process is picked, turned into a CaptureTarget with its catalogue entry, and compared
 * with the target watched before to tell a start, an exit or a mere change of process. The
 * remaining tests cover the log lines, the driver profile name and Battlefield's special handling
 * around its anti-cheat service. Processes are made up by the helpers, so no game has to run; only
 * the installed check touches the disk, in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/json.h"
#include "engine/game_choice.h"

namespace vq::engine {
namespace {

// The size is given in MB and stored in bytes, hence the shift by 20. The start time is 1000 plus
// the pid, so an expected value shows which process it came from.
core::ProcInfo process(std::string name, std::uint32_t pid, std::uint64_t working_set_mb = 0) {
  core::ProcInfo info;
  info.name = std::move(name);
  info.pid = pid;
  info.working_set = working_set_mb << 20;
  info.create_time = 1000 + pid;
  return info;
}

// The info is an empty object, not a catalogue entry, so tests using this helper depend on the exe
// name and pid alone.
CaptureTarget target(std::string exe, std::uint32_t pid) {
  return CaptureTarget{.exe = std::move(exe), .info = base::Json::object(), .pid = pid};
}

// With no configured names, only the program's own rules decide what is a game.
const base::Json kNoConfig = base::Json::object();

TEST(GameChoice, TheMainGameWinsThenTheLargestWorkingSetThenListOrder) {
  struct Case {
    const char* what;
    std::vector<core::ProcInfo> processes;
    std::optional<std::uint32_t> chosen;
  };
  // Each row sets one rule against the next weaker one. The main game wins with 100 MB against
  // 9000 MB, so size is compared only between games of equal rank, and list order only when the
  // sizes are equal too. COD25-cod.exe also shows that case is ignored.
  const std::vector<Case> cases{
      {"no game", {process("explorer.exe", 1), process("code.exe", 2)}, std::nullopt},
      {"main game before a larger one",
       {process("cs2.exe", 3, 9000), process("notepad.exe", 4), process("COD25-cod.exe", 5, 100)},
       5},
      {"larger working set between equals",
       {process("cs2.exe", 6, 100), process("r5apex.exe", 7, 200), process("gta5.exe", 8, 150)},
       7},
      {"a tie keeps the list order", {process("cod.exe", 9, 300), process("cod26-cod.exe", 10, 300)}, 9},
      {"shaped like a launcher", {process("notepad.exe", 11), process("cod27.exe", 12)}, 12},
  };
  for (const Case& c : cases) {
    const std::optional<core::ProcInfo> found = pick_game_process(c.processes, kNoConfig);
    // Must stop the test on a mismatch: the lines below dereference chosen whenever a process was
    // found.
    ASSERT_EQ(found.has_value(), c.chosen.has_value()) << c.what;
    if (found) {
      EXPECT_EQ(found->pid, *c.chosen) << c.what;
    }
  }
}

TEST(GameChoice, ConfiguredProcessNamesAreGamesToo) {
  const base::Json config = *base::parse_json(R"({"game_process_names": ["MyShooter.exe"]})");
  // Both names differ from the configured one or from any game in the catalogue; myshooter.EXE
  // matches the configuration only when case is ignored.
  const std::vector<core::ProcInfo> processes{process("notepad.exe", 1), process("myshooter.EXE", 2)};
  ASSERT_TRUE(pick_game_process(processes, config));
  EXPECT_EQ(pick_game_process(processes, config)->pid, 2u);
  // The same list without the configuration finds nothing, so the configured name alone made it a
  // game.
  EXPECT_FALSE(pick_game_process(processes, kNoConfig));
}

TEST(GameChoice, TheTargetCarriesTheCatalogueEntryAndTheProcessFacts) {
  // The detection time is handed in by the caller, while pid and start time, 1000 + 42, come from
  // the process.
  const CaptureTarget game =
      game_target_of(process("cod25-cod.exe", 42), "C:\\Games\\cod25-cod.exe", kNoConfig, 5.5);
  EXPECT_EQ(game.exe, "cod25-cod.exe");
  EXPECT_EQ(game.pid, 42u);
  EXPECT_EQ(game.create_time, 1042);
  EXPECT_EQ(game.detected_at, 5.5);
  EXPECT_EQ(base::json_compact(game.info),
            R"({"title":"Black Ops 7","exe":"cod25-cod.exe","cfg":"cod25","main":true,"cod":true})");
  // The catalogue entry comes first and unchanged; the running process's name and pid are added
  // after it.
  EXPECT_EQ(base::json_compact(current_game_info(game)),
            R"({"title":"Black Ops 7","exe":"cod25-cod.exe","cfg":"cod25","main":true,"cod":true,)"
            R"("name":"cod25-cod.exe","pid":42})");
}

TEST(GameChange, ComparesTheCandidateWithTheWatchedGame) {
  const std::optional<CaptureTarget> none;
  const std::optional<CaptureTarget> game = target("cod25-cod.exe", 10);
  struct Case {
    const char* what;
    std::optional<CaptureTarget> watched, candidate;
    bool old_alive;
    GameChange change;
  };
  // The same exe under a new pid has two meanings. If the old process still lives, this is a
  // second run, reported as an exit and a start; if it is gone, the game merely moved to another
  // process and one change is reported.
  const std::vector<Case> cases{
      {"nothing runs", none, none, false, GameChange::none},
      {"the game went away", game, none, false, GameChange::exit},
      {"a game appeared", none, target("cs2.exe", 11), false, GameChange::start},
      {"same pid", game, target("cod25-cod.exe", 10), false, GameChange::none},
      {"another game", game, target("cs2.exe", 11), false, GameChange::exit_then_start},
      {"same exe, old process still alive", game, target("COD25-COD.exe", 12), true,
       GameChange::exit_then_start},
      {"same exe, old process gone", game, target("COD25-COD.exe", 12), false, GameChange::process_change},
  };
  for (const Case& c : cases) {
    bool asked = false;
    // The callback notes that it was called, because the old process should be looked up only when
    // the answer can alter the result.
    const GameChange change = game_change(c.watched, c.candidate, [&] {
      asked = true;
      return c.old_alive;
    });
    EXPECT_EQ(change, c.change) << c.what;
    // Works only with the table's spelling: starts_with respects case, so the upper-case COD25
    // singles out the rows with the same exe under a new pid. A new row of that kind has to be
    // spelled the same way.
    const bool same_exe_new_pid = c.watched && c.candidate && c.watched->pid != c.candidate->pid &&
                                  c.candidate->exe.starts_with("COD25");
    EXPECT_EQ(asked, same_exe_new_pid) << c.what;
  }
}

TEST(GameChoice, CallOfDutyTitlesAndTheirDriverProfile) {
  // The image path is optional; a target can be made without it.
  CaptureTarget other = game_target_of(process("cs2.exe", 1), std::nullopt, kNoConfig, 0);
  EXPECT_FALSE(is_cod_game(other));
  CaptureTarget cod = game_target_of(process("Cod.exe", 2), std::nullopt, kNoConfig, 0);
  EXPECT_TRUE(is_cod_game(cod));
  EXPECT_EQ(driver_profile_exe_of(cod), "cod.exe");  // the catalogue's spelling
  cod.info = base::Json::object();                   // no `cod` at all counts as a title
  EXPECT_TRUE(is_cod_game(cod));
  // With no catalogue entry to give the spelling, the process's own name is used as it stands.
  EXPECT_EQ(driver_profile_exe_of(cod), "Cod.exe");
}

TEST(GameChoice, LogLinesAndBattlefieldFacts) {
  const std::vector<core::ProcInfo> processes{process("cod25-cod.exe", 7, 1536)};
  EXPECT_EQ(game_start_line(target("cod25-cod.exe", 7), processes),
            "juego detectado: cod25-cod.exe (pid 7, 1536 MB)");
  // Pid 8 is not in the list, so its size is unknown and the line says 0 MB instead of being left
  // out.
  EXPECT_EQ(game_start_line(target("cod25-cod.exe", 8), processes),
            "juego detectado: cod25-cod.exe (pid 8, 0 MB)");
  EXPECT_EQ(process_change_line(target("cod25-cod.exe", 7), target("cod25-cod.exe", 9)),
            "el juego cambió de proceso: cod25-cod.exe (pid 7 → 9)");

  // The file name is compared whole and without regard to case, so a longer name that merely
  // begins with it, as in the next line, does not count.
  EXPECT_TRUE(is_bf6_image_path("D:\\EA\\Battlefield 6\\BF6.EXE"));
  EXPECT_FALSE(is_bf6_image_path("D:\\EA\\bf6.exe.bak"));
  EXPECT_TRUE(ea_anticheat_running(std::vector{process("eaanticheat.gameservice.EXE", 3)}));
  EXPECT_FALSE(ea_anticheat_running(std::vector{process("EAAntiCheat.GameService.exe.old", 3)}));
}

// Installed means the game was seen running (its path remembered) or its settings profile exists.
TEST(GameChoice, BattlefieldIsInstalledByItsRememberedPathElseByItsProfile) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "vq-engine-bf6";
  // Removes what an earlier run left behind; the first two checks need a folder with no remembered
  // path.
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  int searches = 0;
  // Makes a search that gives a fixed answer and counts its calls. The answer is captured by copy,
  // because the returned lambda outlives the parameter; the counter is shared by reference.
  const auto profile = [&searches](bool found) {
    return [&searches, found] {
      ++searches;
      return found;
    };
  };
  EXPECT_FALSE(bf6_installed(data, profile(false)));
  EXPECT_TRUE(bf6_installed(data, profile(true)));
  // With no path remembered, each of the two calls above had to search once.
  EXPECT_EQ(searches, 2);
  std::ofstream(data / "bf6_ruta.json") << R"({"exe": "D:\Battlefield 6\bf6.exe"})";
  EXPECT_TRUE(bf6_installed(data, profile(false)));
  EXPECT_EQ(searches, 2) << "a remembered path needs no search";
}

// The anti-cheat service is looked for first; the idle trace never starts beside it, and starts
// beside any other game.
TEST(GameChoice, BattlefieldsIdleTraceWaitsForItsAntiCheatToBeGone) {
  const std::vector<core::ProcInfo> anticheat{process("explorer.exe", 2),
                                              process("EAAntiCheat.GameService.exe", 3)};
  const std::vector<core::ProcInfo> quiet{process("explorer.exe", 2)};
  const std::optional<CaptureTarget> none;
  // No value at all is different from a Bf6Idle with both fields false: it means there is no idle
  // state to act on.
  EXPECT_EQ(bf6_idle(false, none, quiet), std::nullopt);
  // Battlefield itself is the target, so it is not idle, whatever the anti-cheat does; its name
  // matches without regard to case.
  EXPECT_EQ(bf6_idle(true, target("BF6.exe", 9), anticheat), std::nullopt);
  EXPECT_EQ(bf6_idle(true, none, anticheat), (Bf6Idle{.anticheat_running = true, .trace_ahead = false}));
  EXPECT_EQ(bf6_idle(true, none, quiet), (Bf6Idle{.anticheat_running = false, .trace_ahead = true}));
  // Another game being measured does not hold the trace back: the result is the same as with no
  // game.
  EXPECT_EQ(bf6_idle(true, target("cod.exe", 7), quiet),
            (Bf6Idle{.anticheat_running = false, .trace_ahead = true}));
  // The anti-cheat decides even when the game in play is a different one.
  EXPECT_EQ(bf6_idle(true, target("cod.exe", 7), anticheat),
            (Bf6Idle{.anticheat_running = true, .trace_ahead = false}));
}

}  // namespace
}  // namespace vq::engine
