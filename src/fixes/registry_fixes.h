// The fixes that set fixed registry values: graphics scheduling, the games' multimedia profile, Game
// Mode, Game DVR, update sharing, pointer acceleration, MPO, transparency, three DirectX preferences
// and the four AMD driver switches.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fixes/fix_context.h"
#include "fixes/fix_reply.h"
#include "fixes/registry_backup.h"

namespace vq::fixes {

// Windows Update's peer-to-peer sending off, in this order.
std::span<const RegWrite> delivery_optimization_writes();
// Pointer acceleration off, in this order.
std::span<const RegWrite> mouse_acceleration_writes();

// The settings text of DirectXUserGlobalSettings with `setting` set to `value`: the other non-empty
// pieces in their order, then the new one, each followed by ";".
std::string directx_settings_with(std::string_view text, std::string_view setting, std::string_view value);

// The ids of this family, in table order.
std::vector<std::string> registry_fix_ids();

// The registry fix of this id, or nothing when the id is not one of them.
std::optional<FixOutcome> apply_registry_fix(FixContext& context, std::string_view id);

}  // namespace vq::fixes
