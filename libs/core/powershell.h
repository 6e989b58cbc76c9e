// PowerShell runs: always -NoProfile -ExecutionPolicy Bypass; a script whose JSON output is read travels
// as UTF-16LE in Base64, after a preamble that makes the output UTF-8 and silences progress records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "core/child_process.h"

namespace vq::core {

// `powershell -NoProfile -ExecutionPolicy Bypass <args…>`, without a time limit (see `run_command`).
CmdOutput run_powershell(const std::vector<std::string>& args);

// Runs the script with the time limit and returns the JSON it printed, or nothing. The exit code is
// not looked at, so JSON printed in full before a time-out still counts.
std::optional<base::Json> run_powershell_json(std::string_view script, std::uint64_t limit_secs);

// The preamble put before a script whose JSON is read.
inline constexpr std::string_view kPowerShellJsonPreamble =
    "[Console]::OutputEncoding=[System.Text.Encoding]::UTF8;$ProgressPreference='SilentlyContinue';";

// Put before a -Command script whose printed text is shown: run_powershell decodes only UTF-8, and
// PowerShell otherwise prints to a pipe in the console's code page (850 on a Spanish Windows).
inline constexpr std::string_view kPowerShellUtf8Output =
    "[Console]::OutputEncoding=[System.Text.Encoding]::UTF8;";

// The value of -EncodedCommand for a script: its UTF-16LE bytes in standard Base64 with padding.
std::string powershell_encoded_command(std::string_view script);

// The JSON in a program's printed text: from the first "[" or "{" to the last matching closer.
std::optional<base::Json> printed_json(std::string_view text);

}  // namespace vq::core
