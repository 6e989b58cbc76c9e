// The folders Windows Defender should not scan in real time for the game to load smoothly (the game's
// installs and the shader caches), and which of them it still scans.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "checks/windows_checks.h"

namespace vq::checks {

// Appends the path when it exists and the list holds no entry equal to it, ASCII case ignored.
void add_existing_folder(std::vector<std::string>& folders, const std::string& path,
                         const std::function<bool(const std::string&)>& exists);

// The installs' folders of info `installs`.`cod`, then the shader caches under LOCALAPPDATA, each once
// and only when it exists.
std::vector<std::string> exclusion_candidates(const base::Json& info,
                                              const std::optional<std::string>& local_app_data,
                                              const std::function<bool(const std::string&)>& exists);

// The candidates Defender does not exclude yet: compared trimmed, without trailing backslashes, in
// lower case.
std::vector<std::string> missing_exclusions(const std::vector<std::string>& wanted,
                                            const std::vector<std::string>& excluded);

// The state on this PC; nothing when Defender does not tell its exclusions.
std::optional<DefenderState> defender_exclusion_state(const base::Json& info);

}  // namespace vq::checks
