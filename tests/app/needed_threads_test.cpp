// The engine's threads the program cannot run without: a start the system refuses ends the program
// with its error, and one that works leaves it running.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/engine_thread.h"
#include "app/exit_routine.h"
#include "common/needed_thread.h"
#include "engine/thermal_zone.h"

namespace vq::app {
namespace {

// Windows' words for a thread it would not create, as a Spanish system gives them.
constexpr std::string_view kWindowsReason = "No hay suficiente memoria. (os error 8)";

// Stands for the end of the program: the start that called it goes no further.
struct Stopped {
  std::string text;
};

TEST(NeededThreads, ARefusedStartEndsTheProgramWithTheSystemsError) {
  using Start = std::function<void(const common::NeededThreadStarter&, const common::ProgramStop&)>;
  const std::vector<std::pair<std::string, Start>> cases = {
      {"motor", [](const auto& starter, const auto& stop) { start_engine_thread({}, starter, stop); }},
      {"zona-termica",
       [](const auto& starter, const auto& stop) { engine::start_thermal_zone_poller({}, starter, stop); }},
  };
  const common::ProgramStop stop = [](std::string_view text) { throw Stopped{std::string(text)}; };
  for (const auto& [name, start] : cases) {
    const common::NeededThreadStarter refused = [](const std::string&, std::function<void()>) {
      return std::optional<std::string>(kWindowsReason);
    };
    try {
      start(refused, stop);
      ADD_FAILURE() << name << " went on without its thread";
    } catch (const Stopped& stopped) {
      EXPECT_EQ(stopped.text, "VQ Control tiene que cerrarse: Windows no dejó crear el hilo «" + name +
                                  "».\n\nNo hay suficiente memoria. (os error 8)\n\nCierra algún programa y "
                                  "vuelve a abrir VQ Control.");
    }

    std::vector<std::string> started;
    const common::NeededThreadStarter works = [&started](const std::string& thread, std::function<void()>) {
      started.push_back(thread);
      return std::optional<std::string>();
    };
    start(works, stop);
    EXPECT_EQ(started, std::vector<std::string>{name});
  }
}

// Started with no thread to spare, the program says why in a box the player can read, in the pages'
// language, and then ends through the exit routine, which puts back what was changed for play.
TEST(NeededThreads, ARefusedStartIsToldToThePlayerAndEndsThroughTheExit) {
  const common::NeededThreadStarter refused = [](const std::string&, std::function<void()>) {
    return std::optional<std::string>(kWindowsReason);
  };
  common::set_program_end([](std::string_view text) { throw Stopped{std::string(text)}; });
  std::string reason;
  try {
    common::start_needed_thread(
        "motor", [] {}, refused);
    ADD_FAILURE() << "the program went on without its engine";
  } catch (const Stopped& stopped) {
    reason = stopped.text;
  }
  common::set_program_end(nullptr);
  EXPECT_EQ(reason, fmt::format(fmt::runtime(common::kNeededThreadFailed), "motor", kWindowsReason));

  for (const bool english : {false, true}) {
    std::vector<std::string> seen;
    const ProgramEndSteps steps{
        .log = [&seen](std::string_view text) { seen.push_back("log: " + std::string(text)); },
        .show_message = [&seen](std::string_view text) { seen.push_back("box: " + std::string(text)); },
        .english = [english] { return english; },
        .exit = [&seen] { seen.emplace_back("exit"); }};
    end_program_telling(steps, reason);
    // The thread's name is a word of the program's and comes in English too; Windows' reason stays
    // in the system's own language.
    const std::string shown = english ? "VQ Control has to close: Windows would not create the thread "
                                        "«engine».\n\nNo hay suficiente memoria. (os error 8)\n\nClose a "
                                        "program and open VQ Control again."
                                      : reason;
    EXPECT_EQ(seen, (std::vector<std::string>{"log: " + reason, "box: " + shown, "exit"}));
  }
}

}  // namespace
}  // namespace vq::app
