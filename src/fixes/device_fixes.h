// The fixes whose targets are found on the PC when they run: MSI mode of the graphics and network
// devices, the network adapters' power saving and RSS, the games' QoS policies and Defender's
// exclusions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fixes/fix_context.h"
#include "fixes/fix_reply.h"

namespace vq::fixes {

// Interrupt moderation and offloads are never touched.
bool is_excluded_nic_property(std::string_view value_name);

// The ids of this family.
std::vector<std::string> device_fix_ids();

std::optional<FixOutcome> apply_device_fix(FixContext& context, std::string_view id);

}  // namespace vq::fixes
