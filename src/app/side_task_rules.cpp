/*
 * Decides from text alone whether the shortcut stamp is current, whether an update entry is a
 * leftover and what the logon task needs. Names and paths are compared without regard to ASCII
 * case; the stamp must match exactly.
 */
#include "app/side_task_rules.h"

#include "base/unicode.h"

namespace vq::app {
namespace {

using base::ascii_lower;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The task's XML without U+0000 and U+FFFD, lower-cased.
std::string clean_task_xml(std::string_view xml) {
  std::string clean;
  clean.reserve(xml.size());
  for (std::size_t i = 0; i < xml.size(); ++i) {
    if (xml[i] == '\0') continue;
    // U+FFFD takes three bytes in UTF-8: i moves on by two here and the loop adds the third.
    if (xml.substr(i, 3) == "\xEF\xBF\xBD") {
      i += 2;
      continue;
    }
    clean.push_back(xml[i]);
  }
  return ascii_lower(clean);
}

}  // namespace

bool shortcut_stamp_current(std::string_view content) {
  while (!content.empty() && is_blank(content.front())) content.remove_prefix(1);
  while (!content.empty() && is_blank(content.back())) content.remove_suffix(1);
  return content == kShortcutStamp;
}

bool is_legacy_update_entry(std::string_view name) {
  const std::string lower = ascii_lower(name);
  return ends_with(lower, ".py") || ends_with(lower, ".zip") || lower == "__pycache__";
}

TaskVerdict judge_startup_task(std::string_view task_xml, std::string_view program_dir,
                               std::string_view exe_path) {
  const std::string xml = clean_task_xml(task_xml);
  std::string folder = ascii_lower(program_dir);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  // The character after the folder must be a backslash or the start of a tag: for c:\vq,
  // "c:\vq\a.exe" matches and "c:\vq2\a.exe" does not.
  const bool ours =
      xml.find(folder + "\\") != std::string::npos || xml.find(folder + "<") != std::string::npos;
  if (!ours) return TaskVerdict::other_installation;
  const std::string exe = ascii_lower(exe_path);
  // An empty exe_path is found at position 0, so an unknown executable gives `current` and the
  // task is not touched.
  if (xml.find(exe) != std::string::npos) return TaskVerdict::current;
  return TaskVerdict::stale;
}

}  // namespace vq::app
