/*
 * Checks what is done when a game closes: the log line, the removal of its rows, and the choice of
 * the game whose driver profile returns. Each test calls one free function on data built in place,
 * and none shares state with another.
 */
#include "engine/game_exit.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/json.h"

namespace vq::engine {
namespace {

// The working set is in bytes; the log line shows it in MB.
core::ProcInfo process(std::string name, std::uint32_t pid, std::uint64_t working_set) {
  core::ProcInfo info;
  info.name = std::move(name);
  info.pid = pid;
  info.working_set = working_set;
  return info;
}

TEST(GameExit, TheLogLineSaysWhetherTheGameLivesOnAndWhoSharesItsName) {
  const CaptureTarget game{.exe = "cod25-cod.exe", .pid = 40};
  EXPECT_EQ(game_exit_line(game, false, std::vector{process("explorer.exe", 2, 1 << 20)}),
            "juego cerrado: cod25-cod.exe (pid 40, sigue vivo: false; procesos con ese nombre: ninguno)");
  // One byte short of 3 MB prints as 2 MB, so the size is cut and not rounded. The name matches in
  // any case, and the matches keep the order of the list.
  const std::vector processes{process("COD25-COD.exe", 41, 3 * 1'048'576 - 1), process("explorer.exe", 2, 0),
                              process("cod25-cod.exe", 40, 2'097'152)};
  EXPECT_EQ(game_exit_line(game, true, processes),
            "juego cerrado: cod25-cod.exe (pid 40, sigue vivo: true; procesos con ese nombre: 41 (2 MB), 40 "
            "(2 MB))");
}

TEST(GameExit, OnlyRowsWhosePidIsThatIntegerGo) {
  base::Json rows = *base::parse_json(
      R"([{"pid":7,"name":"a"},{"pid":8,"name":"b"},{"pid":"7","name":"c"},{"pid":7.0,"name":"d"},{"name":"e"},{"pid":7}])");
  // Both rows with the integer 7 go, while the text "7", the floating 7.0 and the row without a
  // pid stay.
  remove_rows_of_pid(rows, 7);
  EXPECT_EQ(base::json_compact(rows),
            R"([{"pid":8,"name":"b"},{"pid":"7","name":"c"},{"pid":7.0,"name":"d"},{"name":"e"}])");
}

TEST(GameExit, TheDriverProfileGoesBackToTheMainGame) {
  struct Case {
    const char* config;
    const char* exe;
  };
  // A game with `main` set to true wins over an earlier one. Without such a mark the first game's
  // exe is returned, and without any usable exe the built-in name is.
  const std::vector<Case> cases{
      {R"({})", "cod25-cod.exe"},
      {R"({"games":[{"name":"A","exe":"a.exe"},{"name":"B","exe":"b.exe","main":true}]})", "b.exe"},
      {R"({"games":[{"name":"A","exe":"a.exe","main":"yes"},{"name":"B","exe":"b.exe"}]})", "a.exe"},
      {R"({"games":[{"name":"A","main":true}]})", "cod25-cod.exe"},
  };
  for (const Case& c : cases) EXPECT_EQ(main_game_exe(*base::parse_json(c.config)), c.exe) << c.config;
}

}  // namespace
}  // namespace vq::engine
