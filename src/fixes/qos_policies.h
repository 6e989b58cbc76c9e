// The Windows QoS policies that mark the games' UDP traffic with DSCP 46, one per game executable.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fixes/fix_context.h"

namespace vq::fixes {

struct QosPolicy {
  std::string_view name;
  std::string_view executable;
};

inline constexpr std::array kQosPolicies{
    QosPolicy{"VQControl_CoD", "cod.exe"},       QosPolicy{"VQControl_BO6", "cod24-cod.exe"},
    QosPolicy{"VQControl_BO7", "cod25-cod.exe"}, QosPolicy{"VQControl_MW4", "cod26-cod.exe"},
    QosPolicy{"VQControl_BF6", "bf6.exe"},
};
inline constexpr std::string_view kQosPolicyPrefix = "VQControl_";
inline constexpr std::string_view kQosPoliciesKey = "SOFTWARE\\Policies\\Microsoft\\Windows\\QoS";

std::vector<std::string> qos_policy_names();

// The script that creates the five policies afresh, stopping at the first failing command.
std::string qos_apply_script();

// Creates the policies: their names, or the error text ("PERM" for an access refusal).
struct QosApplyOutcome {
  std::vector<std::string> names;
  std::optional<std::string> error;
};
QosApplyOutcome qos_policies_apply(FixContext& context);

// The error of a failed run's output: "PERM", its first 180 characters, or the fixed text.
std::string qos_failure_text(std::string_view output);

// Whether the registry holds any of the five policies.
bool any_qos_policy_exists(FixContext& context);

// Deletes the policies' registry keys; a key that is not there is no failure.
void remove_qos_policies(FixContext& context);

}  // namespace vq::fixes
