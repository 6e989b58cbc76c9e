/*
 * Runs a fix by offering its id to one family after another until one answers. apply_fix returns
 * that family's outcome, which may itself be an error, and run_fix turns any error into a reply
 * the user can read. fix_ids gathers the ids that four of the families list.
 */
#include "fixes/run_fix.h"

#include <algorithm>
#include <array>
#include <optional>

#include "fixes/app_fixes.h"
#include "fixes/device_fixes.h"
#include "fixes/power_fixes.h"
#include "fixes/registry_fixes.h"

namespace vq::fixes {
namespace {

constexpr std::string_view kNoRights = "Sin permisos: abre VQ Control como administrador.";

// The families of exact ids, tried in this order; each answers only for its own ids.
using Family = std::optional<FixOutcome> (*)(FixContext&, std::string_view, const std::string&);

// These wrappers give the families one signature so that they fit in one table; only the power
// family uses the CPU name.
std::optional<FixOutcome> registry_family(FixContext& context, std::string_view id, const std::string&) {
  return apply_registry_fix(context, id);
}
std::optional<FixOutcome> power_family(FixContext& context, std::string_view id, const std::string& cpu) {
  return apply_power_fix(context, id, cpu);
}
std::optional<FixOutcome> device_family(FixContext& context, std::string_view id, const std::string&) {
  return apply_device_fix(context, id);
}
std::optional<FixOutcome> app_family(FixContext& context, std::string_view id, const std::string&) {
  return apply_app_fix(context, id);
}
std::optional<FixOutcome> prefixed_family(FixContext& context, std::string_view id, const std::string&) {
  return apply_prefixed_fix(context, id);
}

// The order matters when two families would answer for the same id: the earlier one wins.
constexpr std::array<Family, 5> kFamilies{app_family, registry_family, power_family, device_family,
                                          prefixed_family};

}  // namespace

std::vector<std::string> fix_ids() {
  std::vector<std::string> ids;
  for (auto* family : {app_fix_ids, registry_fix_ids, power_fix_ids, device_fix_ids}) {
    for (std::string& id : family()) {
      // A repeated id keeps its first place, so the result follows the order of the families.
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
    }
  }
  return ids;
}

FixOutcome apply_fix(FixContext& context, std::string_view id, const std::string& cpu_name) {
  for (const Family family : kFamilies) {
    // An empty optional passes the id on. A family that failed still returns an outcome, so its
    // error ends the search and no later family is tried.
    if (auto outcome = family(context, id, cpu_name)) return std::move(*outcome);
  }
  return fix_reply(false, "Corrección desconocida.");
}

base::Json run_fix(FixContext& context, std::string_view id, const std::string& cpu_name) {
  FixOutcome outcome = apply_fix(context, id, cpu_name);
  if (outcome) return std::move(*outcome);
  if (outcome.error() == kPermissionRefused) return fix_reply(false, kNoRights);
  return fix_reply(false, "Error: " + outcome.error());
}

}  // namespace vq::fixes
