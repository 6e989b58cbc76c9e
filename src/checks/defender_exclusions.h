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

// Whether one of the exclusions covers the folder: the same folder, or one it lies in. Paths are
// compared trimmed, without trailing backslashes, in lower case.
bool exclusion_covers(const std::vector<std::string>& exclusions, const std::string& folder);

// The candidates no exclusion covers yet, in their order. The check and the fix both judge by it.
std::vector<std::string> missing_exclusions(const std::vector<std::string>& wanted,
                                            const std::vector<std::string>& excluded);

// The state on this PC; nothing when Defender does not tell its exclusions.
std::optional<DefenderState> defender_exclusion_state(const base::Json& info);

}  // namespace vq::checks
