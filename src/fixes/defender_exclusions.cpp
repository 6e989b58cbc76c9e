#include "fixes/defender_exclusions.h"

#include <fmt/format.h>

#include <filesystem>

#include "base/file_path.h"
#include "base/json_lookup.h"
#include "base/powershell_quote.h"
#include "base/text_lines.h"
#include "base/unicode.h"
#include "checks/defender_exclusions.h"
#include "core/environment.h"
#include "fixes/fix_reply.h"

namespace vq::fixes {
namespace {

constexpr std::uint64_t kReadSecs = 8;
constexpr std::uint64_t kAddSecs = 10;
constexpr std::string_view kReadExclusions =
    "try { (Get-MpPreference -ErrorAction Stop).ExclusionPath | Where-Object { $_ } } catch { exit 1 }";

std::vector<std::string> output_lines(std::string_view text) {
  std::vector<std::string> lines;
  for (const std::string_view raw : base::lines_of(text)) {
    std::string line(base::trim_white_space(raw));
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

bool folder_exists(const std::string& folder) {
  std::error_code error;
  return std::filesystem::exists(base::path_from_utf8(folder), error) && !error;
}

}  // namespace

std::vector<std::string> defender_candidate_folders(const base::Json& info) {
  // Read as UTF-16: the C library gives the ANSI code page, in which a user name with an accent is not UTF-8.
  return checks::exclusion_candidates(info, core::env_var("LOCALAPPDATA"), folder_exists);
}

std::optional<DefenderExclusionPlan> defender_exclusion_candidates(FixContext& context,
                                                                   const base::Json& info) {
  DefenderExclusionPlan plan;
  plan.candidates = defender_candidate_folders(info);
  if (plan.candidates.empty()) return plan;
  plan.game_folders = checks::exclusion_candidates(info, std::nullopt, folder_exists);
  const core::CmdOutput out =
      context.services.run("powershell", {"-NoProfile", "-Command", std::string(kReadExclusions)}, kReadSecs);
  if (out.code != 0) return std::nullopt;
  plan.missing = checks::missing_exclusions(plan.candidates, output_lines(out.text));
  return plan;
}

std::string defender_add_command(const std::string& folder) {
  return fmt::format("Add-MpPreference -ExclusionPath {} -ErrorAction Stop", base::powershell_quote(folder));
}

std::string defender_remove_command(const std::string& folder) {
  return fmt::format("Remove-MpPreference -ExclusionPath {} -ErrorAction SilentlyContinue",
                     base::powershell_quote(folder));
}

DefenderAddOutcome add_defender_exclusions(FixContext& context, const std::vector<std::string>& folders) {
  DefenderAddOutcome outcome;
  for (const std::string& folder : folders) {
    const core::CmdOutput out = context.services.run(
        "powershell", {"-NoProfile", "-Command", defender_add_command(folder)}, kAddSecs);
    if (out.code != 0) {
      outcome.error = fmt::format("No se pudo excluir {}: {}", folder, base::trim_white_space(out.text));
      break;
    }
    outcome.added.push_back(folder);
  }
  return outcome;
}

}  // namespace vq::fixes
