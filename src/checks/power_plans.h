// The active Windows power plan and the plan values the checks and fixes read through powercfg, and
// whether a plan counts as a performance plan. Nothing here changes the plan.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vq::checks {

inline constexpr std::string_view kBalancedPlan = "381b4222-f694-41f0-9685-ff5bb260df2e";
inline constexpr std::string_view kHighPerformancePlan = "8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c";
inline constexpr std::string_view kUltimatePlan = "e9a42b02-d5df-448d-aa00-03f14749eb61";
inline constexpr std::string_view kPowerSaverPlan = "a1841308-3541-4fab-bc81-f71556f20b4a";

// The wireless adapter settings subgroup and its power saving mode.
inline constexpr std::string_view kWirelessSubgroup = "19cbb8fa-5279-450e-9fac-8a3d5fedd0c1";
inline constexpr std::string_view kWirelessPowerSaving = "12bbebe6-58d6-4636-95bb-3217ef867c1a";
// The USB settings subgroup and its selective suspend.
inline constexpr std::string_view kUsbSubgroup = "2a737441-1930-4402-8d77-b2bebba308a3";
inline constexpr std::string_view kUsbSelectiveSuspend = "48e6b7a6-50f5-4782-a5d4-53bb8f07e226";

struct PowerScheme {
  std::string guid;  // lower case
  std::string name;  // as powercfg prints it; may be empty
};

// The first GUID followed by a name in parentheses of `powercfg /getactivescheme`'s output.
std::optional<PowerScheme> parse_active_scheme(std::string_view text);

// The second-last and the last "0x" + eight hexadecimal digits of a text: (AC, DC) of a `powercfg /q`.
std::optional<std::pair<std::int64_t, std::int64_t>> powercfg_hex_values(std::string_view text);

// The current AC index of a `powercfg /query` output, in its English or Spanish wording.
std::optional<std::uint32_t> powercfg_ac_index(std::string_view text);

// One setting of the active plan as `powercfg /query` answered it.
struct PlanSetting {
  enum class Read {
    value,        // `ac` holds the index plugged in
    not_in_plan,  // powercfg ran and refused the query: the plan has no such setting
    failed,       // powercfg did not start, ran past its time or printed no index: nothing is known
  };
  Read read = Read::failed;
  std::uint32_t ac = 0;
};

// The detail of a row whose plan setting could not be read.
inline constexpr std::string_view kPlanSettingUnread =
    "powercfg no dio el valor de este ajuste de tu plan de energía; vuelve a analizar para comprobarlo.";

// The answer of a `powercfg /query` of one setting, from its exit code (negative when it did not
// start or was stopped) and its output.
PlanSetting plan_setting_of(int exit_code, std::string_view text);

// Balanced is not; High performance and Ultimate Performance are; any other plan by its name.
bool is_performance_plan(const std::optional<std::string>& guid, const std::optional<std::string>& name);

// One AC index of the active plan, read with `powercfg /q`.
struct PowerValue {
  std::string key;  // the setting as the table names it
  std::uint32_t ac = 0;
};

// Reading this PC.
std::optional<PowerScheme> active_power_scheme();
std::optional<std::pair<std::int64_t, std::int64_t>> processor_max_state();
std::optional<std::uint32_t> wireless_power_saving_ac();
// Processor boost mode, PCI Express link-state power management, USB selective suspend and turning
// off the disk, each only when the plan exposes it.
std::vector<PowerValue> current_power_values();

// "a (b); c (d)".
std::string join_label_notes(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace vq::checks
