// Topic logs (revision.log, presentmon.log…) share the program log's line form.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vq::core {

// "<seconds> <text>\n" with the Unix time rounded to whole seconds, an exact half to the even second,
// and times before 1970 written as 0. The text is written as it is, line breaks included.
std::string log_line_text(double unix_secs, std::string_view text);

// Appends one line, stamped with the current time, to the file; creates the file but not its folder.
// Every failure is swallowed.
void append_log_line(const std::filesystem::path& file, std::string_view text);

}  // namespace vq::core
