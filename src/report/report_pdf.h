// The technical report and the user manual as PDFs in the user's Downloads folder, printed by the
// browser from the pages the local server serves.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/places.h"

namespace vq::report {

// What the export does to the machine, so that it can be tried without one.
struct PdfExportIo {
  std::function<base::Json()> gather;  // the report record; the manual needs none
  std::function<double()> now_unix_secs;
  std::function<std::string(double unix_secs, std::string_view pattern)> local_time;
  std::function<std::optional<std::filesystem::path>()> find_browser;  // nothing: not installed
  std::function<std::filesystem::path()> downloads_dir;
  std::function<std::filesystem::path()> temp_dir;
  std::function<std::uint32_t()> process_id;
  // Runs the browser with the arguments for at most `limit_secs`: its exit code (-1 when it did not
  // start or did not end in time) and what it printed.
  std::function<std::pair<int, std::string>(const std::filesystem::path& program,
                                            const std::vector<std::string>& args, std::uint64_t limit_secs)>
      run;
  std::function<void(std::string_view arguments)> show_in_explorer;
  // Removes the browser's profile folder without entering a link in it; none given: it stays.
  std::function<bool(const std::filesystem::path& tree)> remove_tree;
};

inline constexpr std::uint64_t kBrowserLimitSecs = 90;
inline constexpr std::uintmax_t kSmallestPdf = 2000;

// The computer's name made safe for a file name: ASCII letters, digits and "-" kept, the rest "_",
// "_" trimmed from both ends, at most 28 characters; "PC" when nothing is left.
std::string report_pc_tag(const base::Json& report);

// How many PDFs are made at once. Each export holds a server worker while the browser prints, and the
// browser asks the same server for the page: the workers beyond these stay free for those pages and
// for every other request.
inline constexpr int kPdfExportsAtOnce = 2;

// The places of PDF exports: an export holds one while it runs.
base::Places& pdf_export_places();

// The reply to an export asked for while every place is taken: the printable page instead, at once.
base::Json pdf_exports_busy(bool english);

// The same when other long work holds the places the server keeps for it.
base::Json pdf_long_work_busy(bool english);

// The process id in the name of an export's browser profile, "vqc_pdf_{pid}_{ms}" or "vqc_rep_{pid}_{ms}";
// nothing for any other name.
std::optional<std::uint32_t> print_profile_owner(std::string_view folder_name);

// The browser profiles that exports left in the temporary folder when their program ended during the
// print (a crash, a kill, or an exit while the browser printed): each profile of a process that no
// longer runs is removed. Those of a running copy are its own to remove.
void remove_left_over_print_profiles(const PdfExportIo& io, const std::vector<std::string>& temp_names,
                                     const std::function<bool(std::uint32_t pid)>& process_runs);

// The same on this machine's temporary folder.
void remove_left_over_print_profiles();

// POST /api/report/pdf: {ok, path, file, msg} or {ok: false, fallback: true, msg}.
base::Json report_pdf(const PdfExportIo& io, std::string_view lang, std::string_view base_url);

// POST /api/manual/pdf: {ok, path, msg} or {ok: false, fallback: true, msg}.
base::Json manual_pdf(const PdfExportIo& io, std::string_view lang, std::string_view base_url);

// The real machine's side of the export: the installed browser, the shell's folders, Explorer.
PdfExportIo machine_pdf_io(std::function<base::Json()> gather);

}  // namespace vq::report
