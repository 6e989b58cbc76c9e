// Defender's exclusions on this PC, asked of PowerShell.
#include <filesystem>
#include <system_error>

#include "base/file_path.h"
#include "base/text_lines.h"
#include "base/unicode.h"
#include "checks/defender_exclusions.h"
#include "core/child_process.h"
#include "core/environment.h"

namespace vq::checks {

namespace {

constexpr std::uint64_t kDefenderSecs = 8;
// ErrorAction Stop turns a failed query into an exception, so the catch exits with 1 and a failure
// can be told from an empty list.
constexpr std::string_view kExclusionScript =
    "try { (Get-MpPreference -ErrorAction Stop).ExclusionPath | Where-Object { $_ } } catch { exit 1 }";

bool folder_exists(const std::string& path) {
  std::error_code error;
  // The overload with an error code returns false on failure instead of throwing, so a path that
  // cannot be queried counts as absent.
  return std::filesystem::exists(base::path_from_utf8(path), error);
}

}  // namespace

std::optional<DefenderState> defender_exclusion_state(const base::Json& info) {
  DefenderState state;
  state.wanted = exclusion_candidates(info, core::env_var("LOCALAPPDATA"), folder_exists);
  // With no folder to exclude, PowerShell is not started and the result is an empty state, not an
  // unknown one.
  if (state.wanted.empty()) return state;
  const core::CmdOutput out = core::run_program(
      "powershell", {"-NoProfile", "-Command", std::string(kExclusionScript)}, kDefenderSecs);
  // A failed query must not pass for an empty exclusion list, which would report every wanted
  // folder as missing.
  if (out.code != 0) return std::nullopt;
  std::vector<std::string> excluded;
  for (const std::string_view raw : base::lines_of(out.text)) {
    const std::string_view line = base::trim_white_space(raw);
    if (!line.empty()) excluded.emplace_back(line);
  }
  state.missing = missing_exclusions(state.wanted, excluded);
  return state;
}

}  // namespace vq::checks
