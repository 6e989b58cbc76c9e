// powercfg on this PC.
#include <array>

#include "checks/power_plans.h"
#include "core/child_process.h"

namespace vq::checks {

namespace {

// The limit applies to each powercfg run, and `current_power_values` makes four of them in turn,
// so its worst case is about 120 seconds.
constexpr std::uint64_t kPowercfgSecs = 30;
constexpr std::uint64_t kWirelessSecs = 10;

// `key` labels the result for the caller; `subgroup` and `setting` are what powercfg is asked for.
struct ReadSetting {
  std::string_view key;
  std::string_view subgroup;
  std::string_view setting;
};

// powercfg takes aliases as well as GUIDs, so both forms can stand in this table.
constexpr std::array kReadSettings{
    ReadSetting{"PERFBOOSTMODE", "SUB_PROCESSOR", "PERFBOOSTMODE"},
    ReadSetting{"ASPM", "SUB_PCIEXPRESS", "ASPM"},
    ReadSetting{kUsbSelectiveSuspend, kUsbSubgroup, kUsbSelectiveSuspend},
    ReadSetting{"DISKIDLE", "SUB_DISK", "DISKIDLE"},
};

}  // namespace

// The exit code is not consulted: output without a GUID and a name in parentheses already gives an
// empty result.
std::optional<PowerScheme> active_power_scheme() {
  return parse_active_scheme(core::run_program("powercfg", {"/getactivescheme"}, kPowercfgSecs).text);
}

// Returns (AC, DC) in percent, or nothing when the output holds fewer than two full-width numbers.
std::optional<std::pair<std::int64_t, std::int64_t>> processor_max_state() {
  return powercfg_hex_values(core::run_program("powercfg",
                                               {"/q", "SCHEME_CURRENT", "SUB_PROCESSOR", "PROCTHROTTLEMAX"},
                                               kPowercfgSecs)
                                 .text);
}

std::optional<std::uint32_t> wireless_power_saving_ac() {
  const core::CmdOutput out = core::run_program(
      "powercfg",
      {"/query", "SCHEME_CURRENT", std::string(kWirelessSubgroup), std::string(kWirelessPowerSaving)},
      kWirelessSecs);
  // Empty covers both a plan without this setting and a powercfg that failed; callers cannot tell
  // them apart here.
  if (out.code != 0) return std::nullopt;
  return powercfg_ac_index(out.text);
}

// Settings that could not be read are left out, so the list may be shorter than the table or
// empty. Look entries up by key, not by position.
std::vector<PowerValue> current_power_values() {
  std::vector<PowerValue> values;
  for (const ReadSetting& row : kReadSettings) {
    const core::CmdOutput out = core::run_program(
        "powercfg", {"/q", "SCHEME_CURRENT", std::string(row.subgroup), std::string(row.setting)},
        kPowercfgSecs);
    if (out.code != 0) continue;
    if (const auto indexes = powercfg_hex_values(out.text)) {
      // Keeps the AC half only. The cast loses nothing, since the parser takes exactly eight
      // hexadecimal digits.
      values.push_back({std::string(row.key), static_cast<std::uint32_t>(indexes->first)});
    }
  }
  return values;
}

}  // namespace vq::checks
