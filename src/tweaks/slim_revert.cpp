#include "tweaks/slim_revert.h"

#include "base/json_lookup.h"
#include "tweaks/slim_apply.h"
#include "tweaks/slim_status.h"

namespace vq::tweaks {

base::Json slim_current_items() {
  const base::Json status = slim_status_waiting(slim_state(), false, false);
  return base::json_get_array(status, "items");
}

base::Result<int> slim_revert_history_item(const base::Json& current_items, const base::Json& history_item) {
  const std::string id = base::json_get_text(history_item, "id");
  const std::string before = base::json_get_text(history_item, "before");
  for (const base::Json& item : current_items) {
    if (base::json_get_text(item, "id") != id) continue;
    if (base::json_get_text(item, "state") == before) return 0;
    const base::Result<void> applied = slim_apply_item(slim_state(), item, before);
    slim_state_save(slim_state());
    if (!applied) return base::failure(applied.error());
    return 1;
  }
  return 0;
}

void slim_forget_status() { forget_slim_status(slim_state()); }

}  // namespace vq::tweaks
