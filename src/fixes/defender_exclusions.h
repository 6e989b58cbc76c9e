// Microsoft Defender exclusions for the game's install folders and the shader caches.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "fixes/fix_context.h"

namespace vq::fixes {

struct DefenderExclusionPlan {
  std::vector<std::string> candidates;    // qualifying folders that exist, in the order found
  std::vector<std::string> missing;       // the candidates no current exclusion covers
  std::vector<std::string> game_folders;  // the candidates that are the game's installs, not shader caches
};

// The game's install folders (`installs`.`cod` of the analysis info) and the shader caches under
// LOCALAPPDATA that exist.
std::vector<std::string> defender_candidate_folders(const base::Json& info);

// The plan, or nothing when Defender's exclusion list cannot be read.
std::optional<DefenderExclusionPlan> defender_exclusion_candidates(FixContext& context,
                                                                   const base::Json& info);

// Adds each folder in order and stops at the first refusal. The folders added before it stay added
// and are listed, so that they can be recorded.
struct DefenderAddOutcome {
  std::vector<std::string> added;
  std::optional<std::string> error;
};
DefenderAddOutcome add_defender_exclusions(FixContext& context, const std::vector<std::string>& folders);

// The line that adds one exclusion, the folder quoted for PowerShell.
std::string defender_add_command(const std::string& folder);
std::string defender_remove_command(const std::string& folder);

}  // namespace vq::fixes
