/*
 * Creates, finds and deletes the policies of kQosPolicies, with one PowerShell script for creation
 * and the reg command for lookup and deletion. The table drives all three, so a new row needs no
 * change here.
 */
#include "fixes/qos_policies.h"

#include <fmt/format.h>

#include "base/powershell_quote.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "fixes/fix_reply.h"

namespace vq::fixes {
namespace {

constexpr std::uint64_t kApplySecs = 20;
constexpr std::uint64_t kRegDeleteSecs = 5;
constexpr std::size_t kErrorCharacters = 180;

}  // namespace

std::vector<std::string> qos_policy_names() {
  std::vector<std::string> names;
  for (const QosPolicy& policy : kQosPolicies) names.emplace_back(policy.name);
  return names;
}

// Each policy is removed before it is created, so that one left by an earlier run does not collide
// with the new one. The removal's SilentlyContinue lets a missing policy pass despite the Stop
// preference set in front.
std::string qos_apply_script() {
  std::string commands;
  for (const QosPolicy& policy : kQosPolicies) {
    if (!commands.empty()) commands += "; ";
    const std::string name = base::powershell_quote(policy.name);
    commands += fmt::format(
        "Remove-NetQosPolicy -Name {0} -Confirm:$false -ErrorAction SilentlyContinue; New-NetQosPolicy -Name "
        "{0} "
        "-AppPathNameMatchCondition {1} -IPProtocolMatchCondition UDP -DSCPAction 46 -NetworkProfile All | "
        "Out-Null",
        name, base::powershell_quote(policy.executable));
  }
  return "$ErrorActionPreference='Stop'; " + commands;
}

std::string qos_failure_text(std::string_view output) {
  const std::string_view text = base::trim_white_space(output);
  const std::string low = base::to_lower_utf8(text);
  // Matched against lowercased text, in English and Spanish: "Acceso denegado" contains "acceso"
  // and becomes PERM.
  for (std::string_view marker : {"access", "acceso", "denied"}) {
    if (low.find(marker) != std::string::npos) return std::string(kPermissionRefused);
  }
  if (!text.empty()) return std::string(base::utf8_prefix(text, kErrorCharacters));
  return "No se pudieron crear las políticas QoS de Windows.";
}

// The old keys go first, then the script runs. On failure the names are empty, whichever policies
// the script had created before it stopped.
QosApplyOutcome qos_policies_apply(FixContext& context) {
  remove_qos_policies(context);
  const core::CmdOutput out =
      context.services.run("powershell", {"-NoProfile", "-Command", qos_apply_script()}, kApplySecs);
  if (out.code == 0) return {qos_policy_names(), std::nullopt};
  return {{}, qos_failure_text(out.text)};
}

bool any_qos_policy_exists(FixContext& context) {
  for (const QosPolicy& policy : kQosPolicies) {
    const core::CmdOutput out = context.services.run(
        "reg", {"query", fmt::format("HKLM\\{}\\{}", kQosPoliciesKey, policy.name)}, kRegDeleteSecs);
    // The query exits with 0 when the key exists, so the first one found ends the search.
    if (out.code == 0) return true;
  }
  return false;
}

void remove_qos_policies(FixContext& context) {
  for (const QosPolicy& policy : kQosPolicies) {
    (void)context.services.run(
        "reg", {"delete", fmt::format("HKLM\\{}\\{}", kQosPoliciesKey, policy.name), "/f"}, kRegDeleteSecs);
  }
}

}  // namespace vq::fixes
