/*
 * Labels processes with the suite app they belong to. A first pass over the list knows browsers by
 * their command line and other programs by their executable name; a second step hands those labels
 * down to child processes. The order matters, since children can inherit only from parents that
 * are already labelled.
 */
#include "engine/own_suite.h"

#include <algorithm>

#include "base/file_path.h"
#include "base/unicode.h"
#include "core/app_window.h"
#include "core/data_folder.h"

namespace vq::engine {
namespace {

// A parent's label reaches children, grandchildren and so on, at most this many generations down.
constexpr int kInheritanceRounds = 4;

constexpr std::string_view kDataDirOption = "--user-data-dir=";

bool is_browser(std::string_view lower_exe) {
  return std::find(std::begin(core::kBrowserExecutables), std::end(core::kBrowserExecutables), lower_exe) !=
         std::end(core::kBrowserExecutables);
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The `--user-data-dir=` value of a lower-case command line: quoted, or up to the next blank.
std::optional<std::string_view> data_dir_option(std::string_view lower_command_line) {
  // The search text is lower case, so the command line must be lowered before it gets here.
  const std::size_t at = lower_command_line.find(kDataDirOption);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view value = lower_command_line.substr(at + kDataDirOption.size());
  if (value.starts_with('"')) {
    value.remove_prefix(1);
    // Without a closing quote `find` returns `npos`, and `substr` then takes the rest of the text.
    return value.substr(0, value.find('"'));
  }
  return value.substr(0, value.find(' '));
}

// The leftmost suite folder between two separators (either kind) in the text.
std::optional<std::string_view> leftmost_suite_folder(std::string_view text) {
  // Position in the text decides here, not the order of the apps: `\vqtessane\vqcontrol\` gives VQ
  // Tessane, where `suite_label_in_path` with `kSuiteApps` would give VQ Control.
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!is_separator(text[at])) continue;
    for (const SuiteApp& app : kSuiteApps) {
      const std::size_t end = at + 1 + app.folder.size();
      // Separators are required on both sides, so `\vqcontrol2\` does not match, nor does a path
      // that ends in the bare folder name.
      if (end < text.size() && text.compare(at + 1, app.folder.size(), app.folder) == 0 &&
          is_separator(text[end])) {
        return app.label;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> browser_label(const std::string& command_line,
                                              std::string_view own_window_profile) {
  std::string text = base::ascii_lower(command_line);
  // The profile is compared with backslashes and in lower case, so the command line is put in the
  // same form first.
  std::replace(text.begin(), text.end(), '/', '\\');
  // The empty check is needed because an empty profile would be found in any text and claim each
  // browser for this program.
  if (!own_window_profile.empty() && text.find(own_window_profile) != std::string::npos) return kOwnAppLabel;
  const std::optional<std::string_view> folder = data_dir_option(text);
  if (!folder) return std::nullopt;
  // `folder` views the local `text`, but the label returned comes from `kSuiteApps` and outlives
  // it.
  return leftmost_suite_folder(*folder);
}

std::optional<std::string_view> executable_label(std::string_view lower_exe) {
  for (const SuiteApp& app : kSuiteApps) {
    // The added 4 is the length of ".exe". With the exact size required, "vqcontrol.exe" (9 + 4)
    // matches and "vqcontrol-x.exe" does not.
    if (lower_exe.size() == app.folder.size() + 4 && lower_exe.starts_with(app.folder) &&
        lower_exe.ends_with(".exe")) {
      return app.label;
    }
  }
  return std::nullopt;
}

// Each round labels the children of the processes labelled before it, one generation at a time.
void inherit_parent_labels(std::span<const core::ProcInfo> list, SuiteProcesses& table) {
  for (int round = 0; round < kInheritanceRounds; ++round) {
    // New labels wait in a separate table until the round ends. Written straight into `table`,
    // they could reach several generations in one round, depending on the order of the list. With
    // 10 labelled, its child 11 joins in round one and 11's child 12 in round two.
    SuiteProcesses inherited;
    for (const core::ProcInfo& process : list) {
      // Processes already labelled keep their app, even if their parent belongs to another.
      if (table.contains(process.pid) || process.parent_pid == process.pid) continue;
      const auto parent = table.find(process.parent_pid);
      if (parent != table.end()) inherited.emplace(process.pid, parent->second);
    }
    if (inherited.empty()) return;
    table.merge(inherited);
  }
}

}  // namespace

// The order of the names decides when a text holds several, wherever they stand in it.
std::optional<std::string_view> suite_label_in_path(std::string_view lower_text,
                                                    std::span<const SuiteApp> order) {
  for (const SuiteApp& app : order) {
    for (const char separator : {'\\', '/'}) {
      std::string component;
      component += separator;
      component += app.folder;
      component += separator;
      if (lower_text.find(component) != std::string_view::npos) return app.label;
    }
  }
  return std::nullopt;
}

SuiteProcesses own_suite_processes(std::span<const core::ProcInfo> list, std::string_view own_window_profile,
                                   const core::CommandLineReader& read_command_line) {
  SuiteProcesses table;
  for (const core::ProcInfo& process : list) {
    const std::string exe = base::ascii_lower(process.name);
    std::optional<std::string_view> label;
    // Command lines are read for browsers only, because their executable name doesn't tell whose
    // window they show. One that can't be read leaves the browser without a label of its own,
    // though it may still inherit one.
    if (is_browser(exe)) {
      if (const std::optional<std::string> command_line = read_command_line(process.pid)) {
        label = browser_label(*command_line, own_window_profile);
      }
    } else {
      label = executable_label(exe);
    }
    if (label) table.insert_or_assign(process.pid, std::string(*label));
  }
  inherit_parent_labels(list, table);
  return table;
}

SuiteProcesses own_suite_processes(std::span<const core::ProcInfo> list) {
  // Static, so the profile path is worked out on the first call and kept for the life of the
  // program.
  static const std::string profile = base::ascii_lower(
      core::normalize_profile_dir(base::path_to_utf8(core::data_dir() / core::kMainProfile)));
  return own_suite_processes(list, profile, core::process_command_line);
}

}  // namespace vq::engine
