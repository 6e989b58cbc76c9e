/*
 * Runs a script in PowerShell and picks the JSON out of the text it printed, using the same
 * extraction that callers can apply to other output.
 */
#include "core/powershell.h"

namespace vq::core {

std::optional<base::Json> printed_json(std::string_view text) {
  const std::size_t open = text.find_first_of("[{");
  if (open == std::string_view::npos) return std::nullopt;
  // "ok [1,2] done" gives "[1,2]". Only the outer span is chosen here; parse_json judges what lies
  // between.
  const std::size_t close = text.rfind(text[open] == '[' ? ']' : '}');
  if (close == std::string_view::npos || close < open) return std::nullopt;
  return base::parse_json(text.substr(open, close - open + 1));
}

std::optional<base::Json> run_powershell_json(std::string_view script, std::uint64_t limit_secs) {
  std::string full(kPowerShellJsonPreamble);
  full += script;
  // With -NonInteractive a script that prompts fails instead of waiting for an answer.
  const CmdOutput output = run_program("powershell",
                                       {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass",
                                        "-EncodedCommand", powershell_encoded_command(full)},
                                       limit_secs);
  return printed_json(output.text);
}

}  // namespace vq::core
