/*
 * Hands `body` over to `start` by move, and calls `stop` on the calling thread only when an error
 * text comes back.
 */
#include "common/needed_thread.h"

#include <fmt/format.h>

#include <utility>

namespace vq::common {

void start_needed_thread(const std::string& name, std::function<void()> body,
                         const NeededThreadStarter& start, const ProgramStop& stop) {
  if (const std::optional<std::string> error = start(name, std::move(body)))
    stop(fmt::format(fmt::runtime(kNeededThreadFailed), name, *error));
}

}  // namespace vq::common
