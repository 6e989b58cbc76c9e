/*
 * Keeps one executable name for the whole process, with a flag that says whether it was ever set.
 */
#include "common/driver_profile.h"

#include <atomic>
#include <utility>

#include "base/guarded.h"

namespace vq::common {
namespace {

struct DriverProfileChoice {
  base::Guarded<std::optional<std::string>> exe;
  std::atomic<bool> changed{false};
};

DriverProfileChoice& choice() {
  static DriverProfileChoice instance;
  return instance;
}

}  // namespace

bool set_driver_profile_exe(std::string exe) {
  // The name is stored before the flag is raised, so a reader that sees the flag finds a name.
  DriverProfileChoice& stored = choice();
  *stored.exe.lock() = std::move(exe);
  return stored.changed.exchange(true);
}

std::optional<std::string> driver_profile_exe() {
  DriverProfileChoice& stored = choice();
  if (!stored.changed.load()) return std::nullopt;
  return stored.exe.snapshot();
}

}  // namespace vq::common
