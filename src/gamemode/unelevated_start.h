// Starting a user's app again as the user would, not with this program's administrator rights.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vq::gamemode {

// With administrator rights the shell starts it (explorer.exe with the path alone, so it runs with
// the user's own rights and its arguments are dropped); otherwise it is started directly with
// `args`. Not waited for; false when it could not be started.
bool start_unelevated(const std::filesystem::path& exe, const std::vector<std::string>& args);

}  // namespace vq::gamemode
