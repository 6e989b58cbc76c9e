#include "app/route_threads.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "core/thread.h"

namespace vq::app {

void start_detached(const LogLine& log, std::string_view what, std::function<void()> work) {
  std::string label(what);
  core::start_detached_thread(label, [log, label, work = std::move(work)] {
    try {
      work();
    } catch (const std::exception& error) {
      if (log) log(fmt::format("servidor: {} falló: {}", label, error.what()));
    } catch (...) {
      if (log) log(fmt::format("servidor: {} falló", label));
    }
  });
}

}  // namespace vq::app
