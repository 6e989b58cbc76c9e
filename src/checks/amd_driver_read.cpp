// The gathering half of the AMD driver section: the adapter's key and its switch values.
#include <array>

#include "base/json_lookup.h"
#include "checks/amd_driver_checks.h"
#include "checks/amd_driver_settings.h"
#include "core/registry.h"
#include "driver/amd_adapter.h"

namespace vq::checks {

void run_amd_driver_checks(CheckRun& run) {
  if (base::json_text(base::json_member(run.info, "gpu_vendor")) != "amd") return;
  run.stage("driver de AMD");
  std::array<std::optional<std::int64_t>, kAmdSwitches.size()> readings{};
  if (const auto key = driver::find_amd_adapter_key()) {
    for (std::size_t i = 0; i < kAmdSwitches.size(); ++i) {
      if (const auto value = core::reg_read_value("HKLM", *key, kAmdSwitches[i].value_name)) {
        readings[i] = amd_switch_number(*value);
      }
    }
  }
  for (base::Json& row : amd_driver_rows(readings)) run.add(std::move(row));
}

}  // namespace vq::checks
