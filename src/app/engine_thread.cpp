/*
 * Hands the engine's start data to a thread that runs the engine loop.
 */
#include "app/engine_thread.h"

#include "common/needed_thread.h"

namespace vq::app {

void start_engine_thread(engine::EngineStart start, const common::NeededThreadStarter& starter,
                         const common::ProgramStop& stop) {
  // The shared pointer keeps the job copyable whatever EngineStart holds; the loop moves the value
  // out, so the job can run only once.
  auto moved = std::make_shared<engine::EngineStart>(std::move(start));
  common::start_needed_thread(
      "motor", [moved] { engine::engine_loop(std::move(*moved)); }, starter, stop);
}

}  // namespace vq::app
