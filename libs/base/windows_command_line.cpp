/*
 * Quotes arguments into one Windows command line and splits such a line back into arguments. Both
 * directions rest on one rule: backslashes are literal unless a quote follows them. The quoting
 * therefore holds back a run of backslashes until it sees what comes next, and the splitting
 * counts the run before deciding.
 */
#include "base/windows_command_line.h"

namespace vq::base {

std::string quote_windows_argument(std::string_view argument, bool always) {
  if (!always && !argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(argument);
  }
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // Backslashes before a quote are doubled, and the quote itself is escaped.
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out += c;
  }
  // Backslashes before the closing quote are doubled so that it still closes.
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::string join_windows_arguments(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    // The line is empty only before the first argument, since even an empty argument adds two
    // quotes.
    if (!line.empty()) line += ' ';
    line += quote_windows_argument(argument);
  }
  return line;
}

std::vector<std::string> split_windows_arguments(std::string_view line) {
  std::vector<std::string> arguments;
  std::size_t at = 0;
  for (;;) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at >= line.size()) break;
    std::string argument;
    bool quoted = false;
    while (at < line.size()) {
      const char c = line[at];
      if (!quoted && (c == ' ' || c == '\t')) break;
      if (c == '\\') {
        std::size_t count = 0;
        while (at < line.size() && line[at] == '\\') {
          ++count;
          ++at;
        }
        // Three backslashes and a quote give one backslash and a literal quote. After an even run
        // the quote is left in place, and the next round treats it as a delimiter.
        if (at < line.size() && line[at] == '"') {
          argument.append(count / 2, '\\');
          if (count % 2 == 1) {
            argument += '"';
            ++at;
          }
        } else {
          argument.append(count, '\\');
        }
        continue;
      }
      if (c == '"') {
        // Inside quotes, a doubled quote is one literal quote (the C runtime's rule since 2008).
        if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
          argument += '"';
          at += 2;
          continue;
        }
        quoted = !quoted;
        ++at;
        continue;
      }
      argument += c;
      ++at;
    }
    // Reached for a pair of quotes with nothing inside too, so empty arguments are kept.
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

}  // namespace vq::base
