/*
 * Checks the JSON built around the captured game: its short and full description, the lists of
 * processes using the graphics card, and the object naming the cards and the monitor. Hand-made
 * processes, rows and displays go into free functions, and several results are compared as compact
 * JSON text, so key order and number format count as much as the values. The tests share the
 * constant `kGame` and copy it where a field must differ. Its pid, 77, ties the target to its
 * process, its CPU reading and its row in the GPU lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/json.h"
#include "engine/game_display_object.h"
#include "engine/game_object.h"
#include "engine/gpu_top.h"

namespace vq::engine {
namespace {

// Builds one GPU row in percent and megabytes. Video memory defaults to 0, so tests that ignore
// the tie-break can leave it out.
sys::GpuProcessRow row(std::string name, std::uint32_t pid, double gpu, double vram = 0) {
  return sys::GpuProcessRow{.name = std::move(name), .engine = "3D", .gpu = gpu, .vram_mb = vram, .pid = pid};
}

// Reduces a list to its pids in order, so one comparison checks both the sorting and which rows
// were kept. Each row must hold a numeric pid, or `get` throws.
std::vector<std::uint32_t> pids(const base::Json& rows) {
  std::vector<std::uint32_t> list;
  for (const base::Json& r : rows) list.push_back(r["pid"].get<std::uint32_t>());
  return list;
}

// No `create_time` is set here, so the time open is counted from `detected_at`: at 1090.5 that
// gives 90.5 s.
const CaptureTarget kGame{
    .exe = "cod25-cod.exe",
    .path = "C:\\Games\\cod25-cod.exe",
    .info = *base::parse_json(R"({"title":"Black Ops 7","exe":"cod25-cod.exe","main":true})"),
    .detected_at = 1000,
    .pid = 77};

TEST(GameObject, ShortAndFullForms) {
  EXPECT_EQ(base::json_compact(short_game_json(std::nullopt)), R"({"running":false})");
  // The short form needs no process list, and so carries no `cpu`, `threads` or `uptime`.
  EXPECT_EQ(base::json_compact(short_game_json(kGame)),
            R"({"running":true,"name":"cod25-cod.exe","pid":77,"title":"Black Ops 7","main":true,)"
            R"("path":"C:\\Games\\cod25-cod.exe","no_fps":false})");

  // The process has no name, so it is matched to the game by pid alone.
  core::ProcInfo process;
  process.pid = 77;
  process.thread_count = 64;
  const std::vector processes{process};
  EXPECT_EQ(base::json_compact(full_game_json(kGame, processes, {{77, 12.5}}, 1090.5)),
            R"({"running":true,"name":"cod25-cod.exe","pid":77,"title":"Black Ops 7","main":true,)"
            R"("path":"C:\\Games\\cod25-cod.exe","cpu":12.5,"threads":64,"uptime":90.5,"no_fps":false})");
  // No reading yet counts as idle; a game that left the process list is not running.
  EXPECT_EQ(full_game_json(kGame, processes, {}, 1000)["cpu"], 0.0);
  // With an empty process list the full form shrinks to the same object as having no game at all,
  // rather than keeping the name with null readings.
  EXPECT_EQ(base::json_compact(full_game_json(kGame, {}, {}, 1000)), R"({"running":false})");
  // The time open counts from the process's start (FILETIME), not from when it was found.
  CaptureTarget opened_earlier = kGame;
  // The first constant is the Unix epoch as a FILETIME, and a second is 10'000'000 ticks, so this
  // start lies at second 400. At 1090.5 the time open is 690.5 s, where counting from
  // `detected_at` would give 90.5.
  opened_earlier.create_time = 116444736000000000LL + 400 * 10'000'000LL;
  EXPECT_EQ(full_game_json(opened_earlier, processes, {}, 1090.5)["uptime"], 690.5);
}

TEST(GameObject, BattlefieldHasNoFrameCounterAndMissingFactsAreNull) {
  // The path is left out and `info` is an empty object, so title, main and path must come out as
  // null, with their keys still present. `no_fps` turns true for this executable.
  const CaptureTarget bf6{.exe = "BF6.exe", .info = base::Json::object(), .pid = 5};
  EXPECT_EQ(
      base::json_compact(short_game_json(bf6)),
      R"({"running":true,"name":"BF6.exe","pid":5,"title":null,"main":null,"path":null,"no_fps":true})");
}

TEST(GpuTop, RowsAreScaledToTheCardsOwnUse) {
  // Five rows adding up to 150 % on a card that reports 75 % are halved, each to 0.1.
  const GpuLists lists =
      gpu_lists({row("a", 1, 50), row("b", 2, 40), row("c", 3, 30), row("d", 4, 20.3), row("e", 5, 9.7)}, 75,
                std::nullopt);
  // The factor is 75 / 150 = 0.5, so 20.3 becomes 10.15 and then 10.2.
  std::vector<double> gpu;
  for (const base::Json& r : lists.all) gpu.push_back(r["gpu"].get<double>());
  EXPECT_EQ(gpu, (std::vector<double>{25, 20, 15, 10.2, 4.9}));  // 10.15 and 4.85 round away from zero
  // Five rows fit in the six places of `top`, so both lists are equal.
  EXPECT_EQ(lists.top, lists.all);

  // Unscaled without a reading of the card, or when the rows add up to nothing; never above 100.
  EXPECT_EQ(gpu_lists({row("a", 1, 50)}, std::nullopt, std::nullopt).all[0]["gpu"], 50.0);
  // The rows sum to 0 while the card reports 80, so there is no factor to divide out; the value
  // must stay 0 and not become NaN or infinity.
  EXPECT_EQ(gpu_lists({row("a", 1, 0)}, 80, std::nullopt).all[0]["gpu"], 0.0);
  // Scaling gives 10 * 300 / 10 = 300, which is then capped.
  EXPECT_EQ(gpu_lists({row("a", 1, 10)}, 300, std::nullopt).all[0]["gpu"], 100.0);
}

TEST(GpuTop, BusiestFirstThenVideoMemoryAndTheGameIsAlwaysListed) {
  // dwm.exe and chrome.exe tie at 10 %, and chrome.exe goes first for its 900 MB against 50. The
  // game is last at 3 %, outside the first six.
  std::vector<sys::GpuProcessRow> rows{
      row("dwm.exe", 1, 10, 50), row("obs64.exe", 2, 12), row("chrome.exe", 3, 10, 900),
      row("x.exe", 4, 9),        row("y.exe", 5, 8),      row("z.exe", 6, 7),
      row("w.exe", 8, 6),        row("Game.exe", 77, 3)};
  GpuLists lists = gpu_lists(rows, std::nullopt, kGame);
  // The full list is neither cut nor rearranged for the game.
  EXPECT_EQ(pids(lists.all), (std::vector<std::uint32_t>{2, 3, 1, 4, 5, 6, 8, 77}));
  // The game takes the sixth place under its executable name.
  EXPECT_EQ(pids(lists.top), (std::vector<std::uint32_t>{2, 3, 1, 4, 5, 77}));
  // The new name goes to the row in `top` alone; `all` keeps the name the row came with. Changing
  // a row shared by both lists would break the second check.
  EXPECT_EQ(lists.top[5]["name"], "cod25-cod.exe");
  EXPECT_EQ(lists.all[7]["name"], "Game.exe");

  // Already among the six: renamed in place; the list is not cut.
  rows[7].gpu = 11;
  lists = gpu_lists(rows, std::nullopt, kGame);
  // At 11 % the game ranks second by itself, so the six busiest stand as sorted and no row is
  // swapped for it.
  EXPECT_EQ(pids(lists.top), (std::vector<std::uint32_t>{2, 77, 3, 1, 4, 5}));
  EXPECT_EQ(lists.top[1]["name"], "cod25-cod.exe");

  // A game without a row, and no rows at all.
  EXPECT_EQ(gpu_lists({row("a", 1, 5)}, std::nullopt, kGame).top.size(), 1u);
  // No row is invented for the game when the card lists no processes, even with a reading of 50 %
  // for the card.
  EXPECT_TRUE(gpu_lists({}, 50, kGame).top.empty());
}

TEST(GameDisplay, TheObjectNamesTheCardsAndTheMonitor) {
  // The second display leaves `primary` unset, which must be written as false and not dropped.
  const std::vector<sys::DisplayInfo> displays{{.name = "\\\\.\\DISPLAY1",
                                                .adapter = "Intel UHD",
                                                .primary = true,
                                                .width = 1920,
                                                .height = 1080,
                                                .hz = 60,
                                                .max_hz = 60},
                                               {.name = "\\\\.\\DISPLAY2",
                                                .adapter = "NVIDIA GeForce RTX 4070",
                                                .width = 2560,
                                                .height = 1440,
                                                .hz = 144,
                                                .max_hz = 165}};
  // The key is the card's LUID as text, looked up exactly as `luid` holds it below.
  const std::map<std::string, std::string> adapters{{"0x00000000_0x0000d2a1", "NVIDIA GeForce RTX 4070"}};

  // `target` is a pointer, so the target must outlive the display object; `kGame` lasts for the
  // whole program.
  const GameDisplay display{.target = &kGame,
                            .is_game = true,
                            .luid = "0x00000000_0x0000d2a1",
                            .game_gpu = adapter_description(adapters, "0x00000000_0x0000d2a1"),
                            .stats_gpu = "NVIDIA GeForce RTX 4070",
                            .monitor = display_named(displays, "\\\\.\\DISPLAY2"),
                            .monitors = displays.size()};
  const base::Json object = game_display_json(display);
  EXPECT_EQ(base::json_compact(object),
            R"({"pid":77,"kind":"game","name":"cod25-cod.exe","game_gpu":"NVIDIA GeForce RTX 4070",)"
            R"("stats_gpu":"NVIDIA GeForce RTX 4070","luid":"0x00000000_0x0000d2a1",)"
            R"("monitor":{"name":"\\\\.\\DISPLAY2","adapter":"NVIDIA GeForce RTX 4070","primary":false,)"
            R"("width":2560,"height":1440,"hz":144,"max_hz":165},"monitors":2})");
  // The result is the monitor's `max_hz` of 165, not its current 144 Hz and not the fallback of
  // 60.
  EXPECT_EQ(display_max_hz(object, 60.0), 165.0);

  // Unknown adapters and monitors give nulls, and the refresh rate falls back to the start-up one.
  EXPECT_EQ(adapter_description(adapters, "0x1_0x2"), std::nullopt);
  EXPECT_EQ(adapter_description(adapters, std::nullopt), std::nullopt);
  EXPECT_FALSE(display_named(displays, "\\\\.\\DISPLAY9"));
  // With `is_game` left out the kind becomes "app". The number of monitors is still written though
  // the monitor itself is unknown.
  const base::Json app = game_display_json(GameDisplay{.target = &kGame, .monitors = 2});
  EXPECT_EQ(base::json_compact(app),
            R"({"pid":77,"kind":"app","name":"cod25-cod.exe","game_gpu":null,"stats_gpu":null,"luid":null,)"
            R"("monitor":null,"monitors":2})");
  EXPECT_EQ(display_max_hz(app, 60.0), 60.0);
  // Neither an object nor a start-up rate leaves nothing to report, so the result is empty rather
  // than 0.
  EXPECT_EQ(display_max_hz(std::nullopt, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace vq::engine
