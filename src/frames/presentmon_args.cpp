/*
 * Builds the PresentMon command lines to try, in order, for one target. A common base picks the
 * process, output and session, and each variant appends a different set of optional switches to
 * it. The lookups at the end read the output file and session name back from a finished list, so a
 * caller holding only the arguments can recover them.
 */
#include "frames/presentmon_args.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <string_view>

#include "base/file_path.h"
#include "frames/presentmon_sessions.h"

namespace vq::frames {
namespace {

using Extras = std::vector<std::string_view>;

// Older PresentMon builds refuse the newer options; the later lists drop them one by one.
const std::vector<Extras> kProcessIdExtras{
    {"--terminate_on_proc_exit", "--no_console_stats", "--track_pc_latency"},
    {"--terminate_on_proc_exit", "--no_console_stats"},
    {"--terminate_on_proc_exit"},
    {},
    {"--terminate_on_proc_exit", "--no_console_stats", "--no_track_input"},
    {"--terminate_on_proc_exit", "--no_console_stats", "--no_track_input", "--no_track_gpu"},
};

const std::vector<Extras> kNameExtras{
    {"--no_console_stats"},
    {},
    {"--no_console_stats", "--no_track_input"},
    {"--no_console_stats", "--no_track_input", "--no_track_gpu"},
};

}  // namespace

std::vector<ArgList> presentmon_arg_variants(const ArgTarget& target) {
  ArgList base_list;
  // A process name takes precedence over the pid. In pid mode the session name and CSV file of the
  // target are ignored.
  if (target.process_name) {
    base_list = {"--process_name",          *target.process_name, "--output_stdout",
                 "--stop_existing_session", "--session_name",     target.session_name};
    if (target.csv_file) {
      const auto out = std::find(base_list.begin(), base_list.end(), "--output_stdout");
      *out = "--output_file";
      // The option is renamed before the path is inserted behind it, since inserting may
      // reallocate the list and invalidate the iterator.
      base_list.insert(out + 1, base::path_to_utf8(*target.csv_file));
    }
  } else {
    base_list = {"--process_id",   std::to_string(target.pid),  "--output_stdout", "--stop_existing_session",
                 "--session_name", std::string(kOwnSessionName)};
  }
  std::vector<ArgList> variants;
  for (const Extras& extras : target.process_name ? kNameExtras : kProcessIdExtras) {
    ArgList args = base_list;
    args.insert(args.end(), extras.begin(), extras.end());
    variants.push_back(std::move(args));
  }
  return variants;
}

std::filesystem::path presentmon_csv_path(const std::filesystem::path& presentmon_log,
                                          const std::string& session_name) {
  // A log path without a directory gives a bare file name, relative to the working directory.
  return presentmon_log.parent_path() / fmt::format("{}.csv", session_name);
}

namespace {

std::optional<std::string> option_value(const ArgList& args, std::string_view option) {
  const auto it = std::find(args.begin(), args.end(), option);
  // An option standing last has no value and counts as absent. Otherwise the next entry is
  // returned unchecked, even if it is itself an option.
  if (it == args.end() || it + 1 == args.end()) return std::nullopt;
  return *(it + 1);
}

}  // namespace

std::optional<std::string> output_file_of(const ArgList& args) { return option_value(args, "--output_file"); }

std::optional<std::string> session_name_of(const ArgList& args) {
  return option_value(args, "--session_name");
}

}  // namespace vq::frames
