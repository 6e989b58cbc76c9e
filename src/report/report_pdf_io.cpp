// The machine's side of the PDF export.
#include <array>

#include "base/clock.h"
#include "base/file_path.h"
#include "core/child_process.h"
#include "core/data_folder.h"
#include "core/environment.h"
#include "core/folder_listing.h"
#include "core/folder_tree.h"
#include "core/local_time.h"
#include "core/own_process.h"
#include "core/processes.h"
#include "core/shell_folders.h"
#include "report/report_pdf.h"

namespace vq::report {
namespace {

namespace fs = std::filesystem;

// Tried in this order, so the copy under the x86 folder wins when both exist.
constexpr std::array kBrowserPaths{
    std::string_view{"%ProgramFiles(x86)%\\Microsoft\\Edge\\Application\\msedge.exe"},
    std::string_view{"%ProgramFiles%\\Microsoft\\Edge\\Application\\msedge.exe"},
};

// The error_code overload does not throw: a missing or unreadable path simply counts as no folder.
bool is_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// A pattern that does not expand, or whose file is not there, passes the search to the next one.
std::optional<fs::path> find_msedge() {
  for (const auto pattern : kBrowserPaths) {
    const std::optional<fs::path> path = core::expand_env_path(pattern);
    std::error_code error;
    if (path && fs::exists(*path, error)) return path;
  }
  return std::nullopt;
}

fs::path downloads_dir() {
  // The shell's own answer comes first because the user can move Downloads away from the profile;
  // it counts only while that folder exists.
  if (const auto known = core::known_downloads_folder(); known && is_folder(*known)) return *known;
  const std::optional<fs::path> profile = core::env_folder("USERPROFILE");
  if (profile && is_folder(*profile / "Downloads")) return *profile / "Downloads";
  // Never a relative folder, which would be the program's: the data folder holds the PDF then.
  return profile ? *profile : core::data_dir();
}

fs::path temp_dir() {
  std::error_code error;
  fs::path folder = fs::temp_directory_path(error);
  // The error is tested before the path, which is empty after a failure.
  return error || !folder.is_absolute() ? core::data_dir() : folder;
}

}  // namespace

// Only `gather` is supplied by the caller; it may be empty as long as nobody calls it, since an
// empty std::function throws std::bad_function_call.
PdfExportIo machine_pdf_io(std::function<base::Json()> gather) {
  PdfExportIo io;
  io.gather = std::move(gather);
  io.now_unix_secs = [] { return base::now_unix_secs(); };
  io.local_time = [](double when, std::string_view pattern) {
    return core::format_local_time(when, pattern);
  };
  io.find_browser = find_msedge;
  io.downloads_dir = downloads_dir;
  io.temp_dir = temp_dir;
  io.process_id = [] { return core::current_process_id(); };
  // The path goes over as UTF-8 text, and the result is repacked as a pair so that PdfExportIo
  // does not depend on the core type.
  io.run = [](const fs::path& program, const std::vector<std::string>& args, std::uint64_t limit) {
    const core::CmdOutput out = core::run_program(base::path_to_utf8(program), args, limit);
    return std::pair<int, std::string>{out.code, out.text};
  };
  io.show_in_explorer = [](std::string_view arguments) { core::start_explorer_raw(arguments); };
  io.remove_tree = [](const fs::path& tree) { return core::remove_tree(tree); };
  return io;
}

void remove_left_over_print_profiles() {
  const PdfExportIo io = machine_pdf_io({});
  std::vector<std::string> names;
  // The names are collected before the first removal, so the folder does not change under the
  // cursor while it is being listed.
  core::FolderCursor cursor(io.temp_dir());
  while (std::optional<std::string> name = cursor.next()) names.push_back(std::move(*name));
  remove_left_over_print_profiles(io, names, [](std::uint32_t pid) { return core::is_process_alive(pid); });
}

}  // namespace vq::report
