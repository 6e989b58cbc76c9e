/*
 * Runs a route's background work so that an exception ends in a log line instead of leaving the
 * thread.
 */
#include "app/route_threads.h"

#include <fmt/format.h>

#include <exception>
#include <string>

namespace vq::app {

void run_logged(const LogLine& log, std::string_view what, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    if (log) log(fmt::format("servidor: {} falló: {}", what, error.what()));
  } catch (...) {
    if (log) log(fmt::format("servidor: {} falló", what));
  }
}

bool start_detached(const LogLine& log, const core::ThreadStarter& start, std::string_view what,
                    std::function<void()> work) {
  // The thread may outlive the caller's text, so it carries its own copy.
  std::string label(what);
  return start(label, [log, label, work = std::move(work)] { run_logged(log, label, work); });
}

}  // namespace vq::app
