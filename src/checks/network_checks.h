// The checks of "Red": the connection and its link speed, the network card's power saving and RSS, the
// QoS policies that mark the games' traffic, Windows' peer-to-peer update upload, network "gamer"
// suites that filter packets, and the Wi-Fi adapter's power saving.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "checks/check_run.h"
#include "checks/device_queries.h"
#include "checks/power_plans.h"
#include "checks/registry_facts.h"

namespace vq::checks {

// The game QoS policies the `qos_dscp` fix creates.
inline constexpr std::array kGameQosPolicies{
    std::string_view("VQControl_CoD"), std::string_view("VQControl_BO6"), std::string_view("VQControl_BO7"),
    std::string_view("VQControl_MW4"), std::string_view("VQControl_BF6")};

// A network suite that puts a packet filter between Windows and the card.
struct GamerSuite {
  std::string_view name;
  std::vector<std::string_view> processes;
  std::vector<std::string_view> services;
};
const std::vector<GamerSuite>& gamer_suites();

// Reads the machine and appends the section's rows.
void run_network_checks(CheckRun& run);

bool is_wifi(const base::Json& net);
base::Json net_type_row(const base::Json& net);
// The link speed in Mbps of a text such as "2.5 Gbps"; nothing when it names none.
std::optional<double> link_speed_mbps(std::string_view speed);
std::optional<base::Json> net_speed_row(const base::Json& net);
base::Json nic_tune_row(const std::optional<NicPowerValues>& values);
// The QoS query's exit code and output.
base::Json qos_row(int code, std::string_view output);
base::Json p2p_row(const RegRead& policy, const RegRead& setting);
// The suites found by their running processes (lower-case names) or their services' start types.
std::vector<std::string> detected_suites(const std::vector<std::string>& running_lower,
                                         const std::function<RegRead(std::string_view service)>& start_type);
base::Json bloat_row(const std::vector<std::string>& detected);
base::Json wifi_power_row(const PlanSetting& setting);

}  // namespace vq::checks
