// Text put inside a PowerShell single-quoted string. PowerShell ends such a string at the apostrophe
// and also at the four single quotation marks U+2018 to U+201B, so each of the five is doubled.
#pragma once

#include <string>
#include <string_view>

namespace vq::base {

// The text with every one of the five quote characters doubled (the inside of a '…' string).
std::string powershell_escape(std::string_view text);

// The text as a whole single-quoted PowerShell string: "'" + powershell_escape(text) + "'".
std::string powershell_quote(std::string_view text);

}  // namespace vq::base
