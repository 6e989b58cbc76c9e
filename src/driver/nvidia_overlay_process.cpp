/*
 * Lower-cases each listed process name before comparing it, so the name searched for must itself
 * stay lower case.
 */
#include "base/unicode.h"
#include "core/processes.h"
#include "driver/nvidia_app_rows.h"

namespace vq::driver {

bool nvidia_overlay_process_running() {
  for (const core::ProcEntry& process : core::list_processes()) {
    if (base::to_lower_utf8(process.name) == "nvidia overlay.exe") return true;
  }
  return false;
}

}  // namespace vq::driver
