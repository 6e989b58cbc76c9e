/*
 * Answers two questions about the running process with one Windows call each.
 */
#include "core/own_process.h"

#include <shlobj.h>
#include <windows.h>

namespace vq::core {

bool has_admin_rights() { return IsUserAnAdmin() != FALSE; }

std::uint32_t current_process_id() { return GetCurrentProcessId(); }

}  // namespace vq::core
