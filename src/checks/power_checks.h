// The checks that close the Windows part of the analysis: the AMD 3D V-Cache driver of a Ryzen X3D with
// two CCDs, the active power plan and four settings inside it, the processor's maximum state in that
// plan, and a pending restart.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "checks/check_run.h"
#include "checks/power_plans.h"

namespace vq::checks {

// Where AMD's chipset drivers are downloaded, opened by the `x3d_driver` row.
inline constexpr std::string_view kAmdChipsetDriversUrl =
    "https://www.amd.com/es/support/download/drivers.html";

// A setting of the active plan that costs the game when it saves power, and what the fix writes.
struct PowerSettingRule {
  std::string_view subgroup;
  std::string_view key;
  std::string_view label;
  std::string_view reason;
  std::uint32_t fixed_value;
  bool (*bad)(std::uint32_t ac);
};
extern const std::array<PowerSettingRule, 4> kPowerSettingRules;

// Reads the machine and appends the rows of each section.
void run_x3d_checks(CheckRun& run);
void run_power_checks(CheckRun& run);

// An Intel processor with performance and efficiency cores.
bool is_hybrid_intel(std::string_view cpu_name, const base::Json& topology);

base::Json x3d_driver_row(bool installed);
base::Json x3d_power_plan_row(const std::optional<PowerScheme>& scheme);
base::Json power_plan_row(const std::optional<PowerScheme>& scheme, const std::vector<PowerValue>& values,
                          bool hybrid_intel);
// Nothing when the index could not be read.
std::optional<base::Json> cpu_max_state_row(const std::optional<std::int64_t>& ac_index);
base::Json reboot_row(bool pending);

}  // namespace vq::checks
