// Facts about the running process itself.
#pragma once

#include <cstdint>

namespace vq::core {

// Whether the process runs with administrator rights (IsUserAnAdmin).
bool has_admin_rights();

// The id of the running process.
std::uint32_t current_process_id();

}  // namespace vq::core
