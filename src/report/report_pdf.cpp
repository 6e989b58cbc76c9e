/*
 * Exports the technical report and the manual as PDF files in Downloads by letting a headless Edge
 * print the program's own pages. report_pdf and manual_pdf each fill a PrintJob and pass it to
 * print_to_pdf, which clears the target name, runs the browser on a throwaway profile, judges the
 * result by the file on disk and shows it in Explorer. Outcomes go back to the caller as JSON
 * replies, and the browser, clock and folders are reached through PdfExportIo. The profile folder
 * names carry the process id, which the clean-up at the end reads back to find folders whose
 * program has ended.
 */
#include "report/report_pdf.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "base/file_path.h"
#include "base/json_lookup.h"
#include "base/unicode.h"
#include "base/windows_command_line.h"
#include "report/manual.h"
#include "report/report_html.h"
#include "report/report_text.h"

namespace vq::report {
namespace {

namespace fs = std::filesystem;
using base::Json;

// Counted in bytes, which are also characters here: the tag is plain ASCII by the time it is cut.
constexpr std::size_t kPcTagLength = 28;
// Takes the place of each "{0}" in the manual's file name.
constexpr std::string_view kManualVersion = "2.3.107";
// The browser profile of one export: the prefix, the program's process id, "_", the time in ms.
constexpr std::string_view kReportProfilePrefix = "vqc_rep_";
// print_profile_owner lists both prefixes. A further kind of export needs its prefix there too, or
// its left-over folders are never recognised.
constexpr std::string_view kManualProfilePrefix = "vqc_pdf_";

// The one shape for every refusal: `ok` false, `fallback` true and a message for the user.
Json failure(std::string message) {
  Json reply = Json::object();
  reply["ok"] = false;
  reply["fallback"] = true;
  reply["msg"] = std::move(message);
  return reply;
}

bool path_exists(const fs::path& path) {
  std::error_code error;
  // With the error_code form, a path that cannot be examined counts as absent and does not throw.
  return fs::exists(path, error);
}

// A PDF left open in a viewer cannot be replaced: the new one gets the seconds added to its name.
fs::path free_target(const fs::path& target, const PdfExportIo& io, double now, std::string_view pattern) {
  if (!path_exists(target)) return target;
  std::error_code error;
  // Only a real deletion frees the name. Otherwise "Report.pdf" with the pattern "_%S" at 7
  // seconds past the minute becomes "Report_07.pdf".
  if (fs::remove(target, error) && !error) return target;
  const std::string name = base::path_to_utf8(target.filename());
  const std::string stem = name.substr(0, name.find(".pdf"));
  return target.parent_path() / base::path_from_utf8(stem + io.local_time(now, pattern) + ".pdf");
}

std::string trimmed(std::string_view text) { return std::string(base::trim_white_space(text)); }

// What differs between the two exports: the page, its file and how Explorer is told to show it.
struct PrintJob {
  std::string file;
  std::string page;  // the page's address after the server's
  std::string profile_prefix;
  // Milliseconds, kept as text because it is pasted straight into a browser switch.
  std::string budget_ms;
  std::string_view rename_pattern;  // the local time added to the name when the old file stays
  bool quoted_explorer_argument = false;
};

// `target` is set for each kind, `detail` only for `run_error`. `no_pdf` covers a run that left no
// file, one whose size cannot be read, or one that is too small.
struct PrintOutcome {
  enum class Kind { printed, run_error, no_pdf } kind;
  fs::path target;
  std::string detail;
};

PrintOutcome print_to_pdf(const PdfExportIo& io, const fs::path& browser, const PrintJob& job,
                          std::string_view base_url, double now) {
  // The old file has to go before the run: success is judged below by a file at this path, and a
  // stale PDF would pass for the new one.
  const fs::path target =
      free_target(io.downloads_dir() / base::path_from_utf8(job.file), io, now, job.rename_pattern);
  // A profile of its own keeps this run apart from an Edge the user has open. Process 4120 at
  // 1000.25 s with the report prefix gives "vqc_rep_4120_1000250".
  const fs::path profile = io.temp_dir() / (job.profile_prefix + std::to_string(io.process_id()) + "_" +
                                            std::to_string(static_cast<std::int64_t>(now * 1000.0)));
  std::error_code ignored;
  // A failure here does not stop the export; the presence and size of the PDF decide.
  fs::create_directories(profile, ignored);
  // The page part starts with its own "/", so one left at the end of the base would double it.
  std::string address(base_url);
  while (!address.empty() && address.back() == '/') address.pop_back();
  address += job.page;
  // The virtual time budget lets the page's scripts and timers run on before the print is taken.
  // The address goes last, as the page to open.
  const std::vector<std::string> args{"--headless=new",
                                      "--disable-gpu",
                                      "--no-first-run",
                                      "--no-default-browser-check",
                                      "--user-data-dir=" + base::path_to_utf8(profile),
                                      "--no-pdf-header-footer",
                                      "--print-to-pdf-no-header",
                                      "--run-all-compositor-stages-before-draw",
                                      "--virtual-time-budget=" + job.budget_ms,
                                      "--print-to-pdf=" + base::path_to_utf8(target),
                                      address};
  const auto [code, output] = io.run(browser, args, kBrowserLimitSecs);
  // Done before the result is judged, so each return below comes after it. A folder that cannot be
  // deleted yet is left to remove_left_over_print_profiles.
  if (io.remove_tree) (void)io.remove_tree(profile);

  // The file outweighs the exit code: a run that ends with -1 but wrote a PDF goes on to the size
  // check, while any other code without a file ends as `no_pdf`.
  const bool written = path_exists(target);
  if (code == -1 && !written) {
    // The browser's own output is preferred. The fallback text names 90 s literally, so it has to
    // follow any change of kBrowserLimitSecs.
    const std::string detail = trimmed(output);
    return {PrintOutcome::Kind::run_error, target,
            detail.empty() ? std::string("tiempo agotado (90 s)") : detail};
  }
  // file_size resets `ignored` when it succeeds, so an error left by create_directories cannot
  // spoil a good PDF. Without a file the value may be stale, but `!written` settles that case
  // first.
  const std::uintmax_t size = written ? fs::file_size(target, ignored) : 0;
  if (!written || ignored || size < kSmallestPdf) return {PrintOutcome::Kind::no_pdf, target, {}};
  const std::string path = base::path_to_utf8(target);
  // The report passes /select,"C:\Downloads\a.pdf" with the quotes around the path alone; the
  // manual leaves the quoting to join_windows_arguments.
  io.show_in_explorer(job.quoted_explorer_argument ? "/select,\"" + path + "\""
                                                   : base::join_windows_arguments({"/select,", path}));
  return {PrintOutcome::Kind::printed, target, {}};
}

// One set of places shared by both exports. Neither report_pdf nor manual_pdf takes a place, so
// that is up to their caller, through pdf_export_places.
base::Places exports{kPdfExportsAtOnce};

}  // namespace

base::Places& pdf_export_places() { return exports; }

// Built by `failure`, so a refused export reaches the caller in the same shape as a failed one.
Json pdf_exports_busy(bool english) {
  return failure(english ? "Other PDFs are being created; opening printable view."
                         : "Ya se están creando otros PDF; se abrirá la versión imprimible.");
}

Json pdf_long_work_busy(bool english) {
  return failure(english
                     ? "VQ Control is finishing other long tasks; opening printable view."
                     : "VQ Control está terminando otras tareas largas; se abrirá la versión imprimible.");
}

// Makes the PC name fit for a file name: ASCII letters, digits and "-" stay, the rest turns into
// "_", and underscores at both ends go. "Ñandú PC!" becomes "_and__PC_" and then "and__PC".
std::string report_pc_tag(const Json& report) {
  const Json* name = report_at(report, {"sysinfo", "pc", "name"});
  const std::string source = name != nullptr && name->is_string() ? name->get<std::string>() : "PC";
  std::string tag;
  for (std::size_t i = 0; i < source.size();) {
    // The cast matters: where char is signed, bytes from 0x80 up would be negative, pass the ASCII
    // test and reach isalnum with a value it does not accept.
    const unsigned char c = static_cast<unsigned char>(source[i]);
    if (c < 0x80) {
      tag += std::isalnum(c) || c == '-' ? static_cast<char>(c) : '_';
      ++i;
      continue;
    }
    // One "_" for each character outside ASCII, whatever its length in bytes.
    std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    tag += '_';
    // May step past the end when the last character is cut short; the loop's `<` test still stops
    // there. A stray continuation byte counts as one character.
    i += length;
  }
  const auto first = tag.find_first_not_of('_');
  // Nothing but underscores, as from an empty name or one wholly outside ASCII, falls back to
  // "PC".
  if (first == std::string::npos) return "PC";
  // Trimming comes before the cut, so leading underscores use up none of the 28 characters.
  tag = tag.substr(first, tag.find_last_not_of('_') - first + 1).substr(0, kPcTagLength);
  return tag.empty() ? "PC" : tag;
}

Json report_pdf(const PdfExportIo& io, std::string_view lang, std::string_view base_url) {
  const bool en = report_is_english(lang);
  // Needed only for the PC name in the file name. What gets printed is the /report page that Edge
  // loads by itself.
  const Json report = io.gather ? io.gather() : Json::object();
  // Read once and used for the file name, the profile and a possible rename, so added seconds
  // belong to the minute already in the name.
  const double now = io.now_unix_secs();
  PrintJob job;
  job.file = (en ? "VQControl_Technical_Report_" : "VQControl_Reporte_Tecnico_") + report_pc_tag(report) +
             "_" + io.local_time(now, "%Y-%m-%d_%H%M") + ".pdf";
  const std::optional<fs::path> browser = io.find_browser();
  if (!browser) {
    return failure(
        en ? "Microsoft Edge wasn't found to create the PDF directly; opening printable view."
           : "No se encontró Microsoft Edge para generar el PDF directo; abriendo vista imprimible.");
  }
  job.page = en ? "/report?lang=en" : "/report?lang=es";
  job.profile_prefix = std::string(kReportProfilePrefix);
  job.budget_ms = "5000";
  // The name already holds date, hour and minute, so seconds are enough to tell apart two exports
  // within one minute.
  job.rename_pattern = "_%S";
  job.quoted_explorer_argument = true;
  const PrintOutcome outcome = print_to_pdf(io, *browser, job, base_url, now);
  if (outcome.kind == PrintOutcome::Kind::run_error)
    return failure("No se pudo crear el PDF: " + outcome.detail);
  if (outcome.kind == PrintOutcome::Kind::no_pdf) {
    return failure(en ? "Edge couldn't create the PDF; opening printable view."
                      : "Edge no pudo crear el PDF; se abrirá la versión imprimible.");
  }
  // Taken from the outcome and not from `job.file`, since the target may have been renamed.
  const std::string final_name = base::path_to_utf8(outcome.target.filename());
  Json reply = Json::object();
  reply["ok"] = true;
  reply["path"] = base::path_to_utf8(outcome.target);
  reply["file"] = final_name;
  reply["msg"] =
      (en ? "Technical PDF report saved to Downloads: " : "Reporte técnico PDF guardado en Descargas: ") +
      final_name;
  return reply;
}

// Same path as report_pdf, with the name taken from the manual's texts and nothing gathered. This
// reply has no `file` member.
Json manual_pdf(const PdfExportIo& io, std::string_view lang, std::string_view base_url) {
  const bool en = manual_is_english(lang);
  const std::optional<fs::path> browser = io.find_browser();
  if (!browser)
    return failure(en ? "Microsoft Edge wasn't found to create the PDF."
                      : "No se encontró Microsoft Edge para crear el PDF.");
  PrintJob job;
  const Json* words = base::json_member(base::json_member(manual_texts(), "txt"), en ? "en" : "es");
  job.file = std::string(base::json_text(base::json_member(words, "file")).value_or(""));
  // The search resumes where the version was put in. This ends because the version holds no "{0}"
  // itself: "Guide_{0}.pdf" becomes "Guide_2.3.107.pdf".
  for (auto at = job.file.find("{0}"); at != std::string::npos; at = job.file.find("{0}", at))
    job.file.replace(at, 3, kManualVersion);
  const double now = io.now_unix_secs();
  job.page = en ? "/manual?lang=en" : "/manual?lang=es";
  job.profile_prefix = std::string(kManualProfilePrefix);
  job.budget_ms = "4000";
  // No time is put into this name beforehand, so hours and minutes are added along with the
  // seconds.
  job.rename_pattern = "_%H%M%S";
  const PrintOutcome outcome = print_to_pdf(io, *browser, job, base_url, now);
  if (outcome.kind == PrintOutcome::Kind::run_error)
    return failure("No se pudo crear el PDF: " + outcome.detail);
  if (outcome.kind == PrintOutcome::Kind::no_pdf)
    return failure(en ? "Edge couldn't create the PDF." : "Edge no pudo crear el PDF.");
  Json reply = Json::object();
  reply["ok"] = true;
  reply["path"] = base::path_to_utf8(outcome.target);
  reply["msg"] = (en ? "Manual saved to Downloads: " : "Manual guardado en Descargas: ") +
                 base::path_to_utf8(outcome.target.filename());
  return reply;
}

// Reads back the folder name made in print_to_pdf: "vqc_rep_4120_1000250" gives 4120, while
// "vqc_rep_4120" and "vqc_pdf_x_5" give nothing. It is strict because a match can lead to the
// folder's deletion.
std::optional<std::uint32_t> print_profile_owner(std::string_view folder_name) {
  for (const std::string_view prefix : {kReportProfilePrefix, kManualProfilePrefix}) {
    if (!folder_name.starts_with(prefix)) continue;
    const std::string_view rest = folder_name.substr(prefix.size());
    const std::size_t gap = rest.find('_');
    // Both numbers must be there. `digits` accepts an empty text, so this test has to come first.
    if (gap == std::string_view::npos || gap == 0 || gap + 1 == rest.size()) return std::nullopt;
    const std::string_view pid = rest.substr(0, gap);
    const std::string_view ms = rest.substr(gap + 1);
    const auto digits = [](std::string_view text) {
      return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(pid) || !digits(ms)) return std::nullopt;
    std::uint32_t owner = 0;
    const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), owner);
    // An all-digit id can still be too big: 4294967296 does not fit 32 bits, and the name is then
    // treated as not ours.
    if (error != std::errc{} || end != pid.data() + pid.size()) return std::nullopt;
    return owner;
  }
  return std::nullopt;
}

// `temp_names` are bare names inside the temp folder, not paths. Without a way to delete or to
// find that folder, nothing is done.
void remove_left_over_print_profiles(const PdfExportIo& io, const std::vector<std::string>& temp_names,
                                     const std::function<bool(std::uint32_t pid)>& process_runs) {
  if (!io.remove_tree || !io.temp_dir) return;
  const std::uint32_t own = io.process_id ? io.process_id() : 0;
  const fs::path folder = io.temp_dir();
  for (const std::string& name : temp_names) {
    const std::optional<std::uint32_t> owner = print_profile_owner(name);
    // A folder of this process may belong to an export still running, and so may one of another
    // live process. If an ended program's id has been given to a new one, its folder just stays
    // for a later pass.
    if (!owner || *owner == own || process_runs(*owner)) continue;
    (void)io.remove_tree(folder / base::path_from_utf8(name));
  }
}

}  // namespace vq::report
