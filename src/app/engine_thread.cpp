#include "app/engine_thread.h"

#include "core/thread.h"

namespace vq::app {

void start_engine_thread(engine::EngineStart start) {
  auto moved = std::make_shared<engine::EngineStart>(std::move(start));
  core::start_detached_thread("motor", [moved] { engine::engine_loop(std::move(*moved)); });
}

}  // namespace vq::app
