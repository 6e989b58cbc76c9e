// Switching the items of Windows ligero off and back on. The first switch-off of an item keeps, in
// the tweak state, how it was before, so that putting it back returns to exactly that.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "tweaks/slim_state.h"
#include "tweaks/slim_status_build.h"

namespace vq::tweaks {

// Applies one status item: "off" switches it off, any other target puts it back. Neither saves the
// state nor records history; the callers do both. `left_running`, when given, is set when a service
// switched off may go on running until Windows restarts.
base::Result<void> slim_apply_item(SlimState& state, const base::Json& item, std::string_view target,
                                   bool* left_running = nullptr);

struct ApplyOutcome {
  std::vector<std::string> done;    // item names, in the order applied
  std::vector<std::string> errors;  // "name: error"
  bool left_running = false;        // a service switched off may still run until a restart
};

// Applies the pairs in order, never switching off a vital item, and records each item whose state
// changed in the open change point.
ApplyOutcome slim_apply_items(SlimState& state, const std::map<std::string, base::Json>& items_by_id,
                              const std::vector<ApplyPair>& pairs);

// POST /api/slim/apply: body {preset} or {set: {id: "on"|"off"}}.
base::Json api_slim_apply(SlimState& state, const base::Json& body, bool game_running);

// Writes the settings' targets; every refused value goes into `denied`, every written one leaves
// it. An error only when every setting was refused.
base::Result<void> reg_tweak_apply(std::string_view key, const std::vector<RegSetting>& settings,
                                   std::vector<std::string>& denied, bool elevated);

// The StartupApproved switch: 02 and eleven zero bytes, or 03 00 00 00 and the FILETIME of `filetime`.
std::array<std::uint8_t, 12> startup_approved_value(bool enabled, std::uint64_t filetime);
std::uint64_t filetime_now();

}  // namespace vq::tweaks
