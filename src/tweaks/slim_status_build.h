// The status of Windows ligero as the PC stands now: every catalogue item that exists here with its
// state, the clean-up targets with their sizes, the services paused while playing, the effective
// answers and every label. It changes nothing.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace vq::tweaks {

// The status object of a copy of the state document (only `backup`, `denied` and `uses` are read).
// `services_read` is false when the snapshot of services and tasks gave nothing: the items then hold
// none of them, whatever Windows runs.
base::Json build_winslim_state(const base::Json& doc);

// The snapshot script with the catalogue's task paths put in.
std::string service_snapshot_script();

// The items of the Windows services, other installed services and tasks of a service snapshot
// {svc: [{n, d, m, s, p}], tasks: [{id, st}]}, whose lists may also be one object or missing.
base::Json snapshot_items(const base::Json& snapshot, const base::Json& backups);

// The `pausable` list of a snapshot: per row of the pause catalogue {tech, name, desc, on, exists,
// disabled, running}, `running` when the snapshot did not find the service stopped.
base::Json pausable_list(const base::Json& snapshot);

// {"xboxpad": true} and then every stored answer.
base::Json slim_uses(const base::Json& doc);

// Sets `used` on every item (added last) from the effective answers.
void mark_used(base::Json& items, const base::Json& uses);

using ApplyPair = std::pair<std::string, std::string>;  // item id, "on" or "off"

// The pairs of a preset over the status items: "restaurar" puts back every item whose `changed` says
// it differs from its backup, "recomendado" switches off the safe ones, any other name the safe and
// moderate ones.
std::vector<ApplyPair> slim_preset_plan(const base::Json& items, std::string_view preset,
                                        const base::Json& uses);

}  // namespace vq::tweaks
