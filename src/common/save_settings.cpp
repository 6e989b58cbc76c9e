/*
 * Keeps the locked preferences held until the atomic JSON write has returned its result.
 */
#include "common/live_view.h"
#include "core/state_files.h"

namespace vq::common {

std::error_code save_settings(LiveView& view) {
  const auto preferences = view.preferences.lock();
  return core::write_json_atomic(view.preference_file, *preferences);
}

}  // namespace vq::common
