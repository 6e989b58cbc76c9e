// The engine's threads the program cannot run without: a start the system refuses ends the program
// with its error, and one that works leaves it running.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/engine_thread.h"
#include "engine/thermal_zone.h"

namespace vq::app {
namespace {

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
      return std::optional<std::string>("Resource temporarily unavailable");
    };
    try {
      start(refused, stop);
      ADD_FAILURE() << name << " went on without its thread";
    } catch (const Stopped& stopped) {
      EXPECT_EQ(stopped.text, "no se pudo crear el hilo " + name + ": Resource temporarily unavailable");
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

}  // namespace
}  // namespace vq::app
