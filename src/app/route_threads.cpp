#include "app/route_threads.h"

#include <fmt/format.h>

#include <exception>
#include <string>
#include <thread>

namespace vq::app {

void start_detached(const LogLine& log, std::string_view what, std::function<void()> work) {
  std::string label(what);
  try {
    std::thread([log, label, work = std::move(work)] {
      try {
        work();
      } catch (const std::exception& error) {
        if (log) log(fmt::format("servidor: {} falló: {}", label, error.what()));
      } catch (...) {
        if (log) log(fmt::format("servidor: {} falló", label));
      }
    }).detach();
  } catch (const std::exception& error) {
    if (log) log(fmt::format("servidor: no se pudo iniciar {}: {}", label, error.what()));
  }
}

}  // namespace vq::app
