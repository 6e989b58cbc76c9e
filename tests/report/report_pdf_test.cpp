/*
 * Checks how the report and the manual are printed to PDF without starting a browser. FakeMachine
 * owns a temporary folder, and its io() hands out hooks that answer with fixed values and record
 * what the export asked for. A test sets the machine's fields, passes io() to report_pdf or
 * manual_pdf, and compares the JSON reply, the recorded arguments and the files left on disk. The
 * last tests cover the computer tag used in file names and the removal of profiles left by earlier
 * runs.
 */
#include "report/report_pdf.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/file_path.h"
#include "base/windows_command_line.h"
#include "common/translation.h"

namespace vq::report {
namespace {

namespace fs = std::filesystem;
using base::Json;

// A machine in a temporary folder whose browser writes a file of the given size, or none.
struct FakeMachine {
  fs::path root;
  // With no value the run writes no file. The default of 4096 bytes is accepted as a whole PDF,
  // while the 1500 used by the truncated cases is not.
  std::optional<std::size_t> pdf_bytes = 4096;
  // The cases use -1 for a run that timed out or did not start; the two are told apart by whether
  // output is empty.
  int exit_code = 0;
  std::string output;
  std::vector<std::string> args;
  std::string explorer;
  bool gathered = false;
  bool browser_found = true;
  // Folder the run hook expects to exist, built from a prefix, the process id 77 and the clock in
  // milliseconds: 1'800'000'000.25 s gives 1800000000250. Tests of the manual must set the
  // vqc_pdf_ prefix, or the check in run fails.
  std::string profile = "vqc_rep_77_1800000000250";

  explicit FakeMachine(std::string_view name) : root(fs::temp_directory_path() / name) {
    // Clears what an interrupted run may have left under the same name, so each test starts with
    // an empty Downloads folder.
    fs::remove_all(root);
    fs::create_directories(root / "Downloads");
  }
  ~FakeMachine() {
    // The error code overload keeps a file that cannot be removed from throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // The hooks capture this, so the machine must outlive the returned object. Fields are read when
  // a hook runs, not when io() is called.
  PdfExportIo io() {
    PdfExportIo io;
    io.gather = [this] {
      gathered = true;
      return Json{{"sysinfo", {{"pc", {{"name", "DESKTOP-Ánimo 7"}}}}}};
    };
    // The quarter second shows that the profile name keeps milliseconds: a clock cut to whole
    // seconds would end in 000 instead of 250.
    io.now_unix_secs = [] { return 1'800'000'000.25; };
    // The first two patterns are suffixes for a file name that is already taken; any other pattern
    // gets the date and minute stamp.
    io.local_time = [](double, std::string_view pattern) {
      if (pattern == "_%S") return std::string("_12");
      if (pattern == "_%H%M%S") return std::string("_153012");
      return std::string("2027-01-15_1530");
    };
    // The returned path names no real file. That is enough, because run below starts nothing.
    io.find_browser = [this]() -> std::optional<fs::path> {
      if (!browser_found) return std::nullopt;
      return root / "msedge.exe";
    };
    io.downloads_dir = [this] { return root / "Downloads"; };
    io.temp_dir = [this] { return root; };
    io.process_id = [] { return 77u; };
    // Stands in for the browser: it checks the 90 second limit, keeps the arguments for the test,
    // and checks that the profile folder was created before the launch.
    io.run = [this](const fs::path&, const std::vector<std::string>& given, std::uint64_t limit) {
      EXPECT_EQ(limit, 90u);
      args = given;
      EXPECT_TRUE(fs::is_directory(root / profile));
      if (pdf_bytes) {
        // The target path is read from argument 9, so a change in the order of the arguments must
        // be followed here and in the tests that index args.
        const std::string target = given[9].substr(std::string("--print-to-pdf=").size());
        std::ofstream(base::path_from_utf8(target), std::ios::binary) << std::string(*pdf_bytes, '%');
      }
      return std::pair<int, std::string>{exit_code, output};
    };
    // Copies the view into a string, so the text can still be compared after the export has
    // returned.
    io.show_in_explorer = [this](std::string_view arguments) { explorer = arguments; };
    // Reports success when the tree is already gone, since remove_all sets no error for a missing
    // path.
    io.remove_tree = [](const fs::path& tree) {
      std::error_code ignored;
      fs::remove_all(tree, ignored);
      return !ignored;
    };
    return io;
  }
};

TEST(ReportPdf, PrintsThePageToDownloadsAndShowsIt) {
  FakeMachine pc("vq_report_pdf_ok");
  // Upper case "EN" and the doubled final slash are deliberate: the address checked below has
  // lang=en and a single slash before report.
  const Json reply = report_pdf(pc.io(), "EN", "http://127.0.0.1:8765//");
  const std::string file = "VQControl_Technical_Report_DESKTOP-_nimo_7_2027-01-15_1530.pdf";
  const fs::path target = pc.root / "Downloads" / file;
  EXPECT_EQ(reply, (Json{{"ok", true},
                         {"path", base::path_to_utf8(target)},
                         {"file", file},
                         {"msg", "Technical PDF report saved to Downloads: " + file}}));
  // The count is asserted first and ends the test on a mismatch, so the indexing below stays in
  // range.
  ASSERT_EQ(pc.args.size(), 11u);
  EXPECT_EQ(pc.args[0], "--headless=new");
  EXPECT_EQ(pc.args[8], "--virtual-time-budget=5000");
  EXPECT_EQ(pc.args[10], "http://127.0.0.1:8765/report?lang=en");
  // The report quotes just the path after /select, whereas the manual's test expects two joined
  // arguments.
  EXPECT_EQ(pc.explorer, "/select,\"" + base::path_to_utf8(target) + "\"");
  // The profile folder that run saw must be gone once the export returns.
  EXPECT_FALSE(fs::exists(pc.root / "vqc_rep_77_1800000000250"));
}

// Each failure has to give ok false, fallback true and its own message, without opening the folder
// window. The timed-out and did-not-start rows differ only in output: empty text gives the 90 s
// message, and other text is trimmed and quoted. The truncated row exits with 0, so a small file
// counts as a failure despite a clean exit.
TEST(ReportPdf, FailuresAskForThePrintableView) {
  const struct {
    const char* name;
    bool browser;
    std::optional<std::size_t> bytes;
    int code;
    std::string output;
    std::string msg;
  } cases[] = {
      {"no_browser", false, 4096, 0, "",
       "No se encontró Microsoft Edge para generar el PDF directo; abriendo vista imprimible."},
      {"timed_out", true, std::nullopt, -1, "", "No se pudo crear el PDF: tiempo agotado (90 s)"},
      {"did_not_start", true, std::nullopt, -1, "  acceso denegado\n",
       "No se pudo crear el PDF: acceso denegado"},
      {"truncated", true, 1500, 0, "", "Edge no pudo crear el PDF; se abrirá la versión imprimible."},
  };
  for (const auto& c : cases) {
    FakeMachine pc(std::string("vq_report_pdf_") + c.name);
    pc.browser_found = c.browser;
    pc.pdf_bytes = c.bytes;
    pc.exit_code = c.code;
    pc.output = c.output;
    const Json reply = report_pdf(pc.io(), "es", "http://127.0.0.1:1");
    EXPECT_EQ(reply, (Json{{"ok", false}, {"fallback", true}, {"msg", c.msg}})) << c.name;
    // Holds for the row without a browser too: the data is gathered even when nothing can be
    // printed.
    EXPECT_TRUE(pc.gathered) << c.name;
    EXPECT_TRUE(pc.explorer.empty()) << c.name;
  }
}

// The browser's failure is told in Spanish and translated with the reply for an English page: the
// sentence and the program's own detail are English then, and a text Windows or the browser gave
// passes as it came.
TEST(ReportPdf, BrowserFailuresReadInEnglishOnceTranslated) {
  const struct {
    const char* name;
    std::string output;
    std::string msg;
  } cases[] = {
      {"timed_out", "", "The PDF could not be created: timed out (90 s)"},
      {"did_not_start", "Access is denied.", "The PDF could not be created: Access is denied."},
  };
  for (const auto& c : cases) {
    // Both exports must give the same translated text, so each case runs once per export, in a
    // folder of its own.
    for (const bool manual : {false, true}) {
      FakeMachine pc(std::string("vq_pdf_en_") + c.name + (manual ? "_manual" : ""));
      pc.pdf_bytes = std::nullopt;
      pc.exit_code = -1;
      pc.output = c.output;
      if (manual) pc.profile = "vqc_pdf_77_1800000000250";
      const Json reply = manual ? manual_pdf(pc.io(), "en", "http://127.0.0.1:1")
                                : report_pdf(pc.io(), "en", "http://127.0.0.1:1");
      // The message is compared after translate_json, because the export's own reply is not yet in
      // its final language.
      EXPECT_EQ(common::translate_json(reply)["msg"], c.msg) << c.name << manual;
    }
  }
}

// The exit code is -1 but the default 4096 bytes are written, so a complete file outweighs the
// failed exit.
TEST(ReportPdf, TimedOutRunThatLeftAWholePdfSucceeds) {
  FakeMachine pc("vq_report_pdf_late");
  pc.exit_code = -1;
  EXPECT_EQ(report_pdf(pc.io(), "es", "http://127.0.0.1:1")["ok"], true);
}

// The folder in the way is not empty, so a plain remove fails on it. The export then adds the time
// suffix: _EN becomes _EN_153012, from the "_%H%M%S" pattern of the fake clock.
TEST(ManualPdf, PrintsTheManualAndKeepsAnOldCopyThatCannotGo) {
  FakeMachine pc("vq_manual_pdf_ok");
  pc.profile = "vqc_pdf_77_1800000000250";
  // A folder in the way stands for a PDF left open in a viewer: it cannot be removed.
  fs::create_directories(pc.root / "Downloads" / "VQControl_Manual_v2.3.107_EN.pdf" / "open");
  const Json reply = manual_pdf(pc.io(), "en", "http://127.0.0.1:8765/");
  const fs::path target = pc.root / "Downloads" / "VQControl_Manual_v2.3.107_EN_153012.pdf";
  EXPECT_EQ(reply, (Json{{"ok", true},
                         {"path", base::path_to_utf8(target)},
                         {"msg", "Manual saved to Downloads: VQControl_Manual_v2.3.107_EN_153012.pdf"}}));
  // The manual needs no data from the machine, unlike the report.
  EXPECT_FALSE(pc.gathered);
  ASSERT_EQ(pc.args.size(), 11u);
  EXPECT_EQ(pc.args[8], "--virtual-time-budget=4000");
  EXPECT_EQ(pc.args[10], "http://127.0.0.1:8765/manual?lang=en");
  EXPECT_EQ(pc.explorer, base::join_windows_arguments({"/select,", base::path_to_utf8(target)}));
  EXPECT_FALSE(fs::exists(pc.root / pc.profile));
}

// Here the messages come out in the requested language directly, with no translation step. The
// browser is missing in three rows, which therefore never reach the run hook.
TEST(ManualPdf, FailuresAskForThePrintableView) {
  const struct {
    const char* name;
    std::string lang;
    bool browser;
    std::optional<std::size_t> bytes;
    std::string msg;
  } cases[] = {
      {"no_browser", "es", false, 4096, "No se encontró Microsoft Edge para crear el PDF."},
      // Only "en" itself asks for English.
      {"no_browser_en", "EN", false, 4096, "No se encontró Microsoft Edge para crear el PDF."},
      {"no_browser_english", "en", false, 4096, "Microsoft Edge wasn't found to create the PDF."},
      {"truncated", "en", true, 1500, "Edge couldn't create the PDF."},
  };
  for (const auto& c : cases) {
    FakeMachine pc(std::string("vq_manual_pdf_") + c.name);
    pc.profile = "vqc_pdf_77_1800000000250";
    pc.browser_found = c.browser;
    pc.pdf_bytes = c.bytes;
    const Json reply = manual_pdf(pc.io(), c.lang, "http://127.0.0.1:1");
    EXPECT_EQ(reply, (Json{{"ok", false}, {"fallback", true}, {"msg", c.msg}})) << c.name;
    EXPECT_TRUE(pc.explorer.empty()) << c.name;
  }
}

// Characters outside the allowed set turn into underscores, those at the ends are stripped, and
// the result is cut to 28 characters. "ÁÉÍ" leaves nothing and falls back to PC, as does a name
// that is not a string. Hyphens are kept, even at the ends.
TEST(ReportPdf, PcTags) {
  const struct {
    Json name;
    std::string tag;
  } cases[] = {
      {Json("DESKTOP-Ánimo 7"), "DESKTOP-_nimo_7"},
      {Json("---"), "---"},
      {Json("ÁÉÍ"), "PC"},
      {Json(7), "PC"},
      {Json(std::string(40, 'a')), std::string(28, 'a')},
      {Json("_x_"), "x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(report_pc_tag(Json{{"sysinfo", {{"pc", {{"name", c.name}}}}}}), c.tag)
        << base::json_compact(c.name);
}

// A program that ended while the browser printed leaves its profile in the temporary folder; the next
// start removes those of processes that no longer run, and nothing else.
TEST(ReportPdf, LeftOverProfilesOfEndedRunsAreRemoved) {
  FakeMachine machine("vq_pdf_left_over");
  // One name per reason to keep or remove. 4294967296 is 2^32, one more than a 32-bit process id
  // can hold, and "vqc_pdf_40_" lacks the time part.
  const std::vector<std::string> names{
      "vqc_rep_40_1800000000250",  // a run that ended
      "vqc_pdf_41_1800000000250",  // a copy that still runs
      "vqc_pdf_77_1800000000250",  // this run's own export, under way
      "vqc_pdf_40_",
      "vqc_rep_x_1",
      "vqc_pdf_4294967296_1",  // not a profile's name
      "vqc_other_40_1",
      "notas.txt",
  };
  for (const std::string& name : names) fs::create_directories(machine.root / name);
  // The predicate reports just 41 as running. 77 is therefore kept because it equals
  // io.process_id, not because of the predicate.
  remove_left_over_print_profiles(machine.io(), names, [](std::uint32_t pid) { return pid == 41; });
  for (const std::string& name : names)
    EXPECT_EQ(fs::exists(machine.root / name), name != "vqc_rep_40_1800000000250") << name;
  EXPECT_EQ(print_profile_owner("vqc_pdf_12_34"), 12u);
}

}  // namespace
}  // namespace vq::report
