#include "core/thread.h"

#include <exception>
#include <system_error>

#include "core/program_log.h"

namespace vq::core {
namespace {

std::function<void()> guarded(std::string name, std::function<void()> body) {
  return [name = std::move(name), body = std::move(body)] {
    try {
      body();
    } catch (const std::exception& error) {
      log_line("hilo " + name + ": " + error.what());
    } catch (...) {
      log_line("hilo " + name + ": excepción desconocida");
    }
  };
}

}  // namespace

std::thread start_thread(std::string name, std::function<void()> body) {
  return std::thread(guarded(std::move(name), std::move(body)));
}

bool start_detached_thread(const std::string& name, std::function<void()> body) {
  try {
    std::thread(guarded(name, std::move(body))).detach();
    return true;
  } catch (const std::system_error& error) {
    log_line("hilo " + name + ": no se pudo crear: " + error.what());
    return false;
  }
}

}  // namespace vq::core
