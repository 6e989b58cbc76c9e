// Section 1 of the report: the machine as the program sees it.
#include "base/json_lookup.h"
#include "base/number_text.h"
#include "base/rounding.h"
#include "base/unicode.h"
#include "report/report_pieces.h"
#include "report/report_sections.h"
#include "report/report_text.h"

namespace vq::report {
namespace {

using base::Json;

// Takes the word with the English flag off, whatever the page's language. It returns a std::string
// so that it can stand beside built text in a conditional expression.
std::string text(std::string_view key) { return std::string(report_word(key, false)); }

// Gives a reference that can be read without a null check: a missing path, or a value there that
// is not an object, leads to one shared empty object. Otherwise the reference points into `root`,
// so `root` has to outlive it and must not be a temporary.
const Json& object_at(const Json& root, std::initializer_list<std::string_view> keys) {
  static const Json empty = Json::object();
  const Json* found = base::json_object(report_at(root, keys));
  return found != nullptr ? *found : empty;
}

// Decides whether a row appears at all. A missing key, a null or a number stored as text all count
// as not measured, which keeps a made-up 0 off the page.
bool is_number(const Json& object, std::string_view key) {
  const Json* value = base::json_member(object, key);
  return value != nullptr && value->is_number();
}

// Ties go to the even neighbour, so 2.5 gives "2" and 3.5 gives "4". The rounding comes before the
// formatting, which then has no fraction left to decide on. A value that can't be read gives "0",
// so callers that must tell missing from zero test with is_number first.
std::string whole(const Json* value) {
  return base::format_fixed(base::round_half_even(base::json_double(value).value_or(0.0)), 0);
}

// Builds the rows as one string for append_hardware_section to place in its box. The rows for
// cores, base clock and cache depend on a number being there; the others are added in any case.
std::string processor_box(const Json& report, bool en) {
  const Json& cpu = object_at(report, {"sysinfo", "cpu"});
  std::string rows = report_kv_row(report_word("model", en), text_of(cpu, "name"));
  // Only the core count is tested; the thread count is printed through vt whatever it holds.
  if (is_number(cpu, "cores"))
    rows += report_kv_row(report_word("cores_threads", en),
                          fill("{} / {}", {vt(cpu, "cores"), vt(cpu, "threads")}));
  // Starts from the wording for a processor with one kind of core and replaces it when the flag is
  // set. gather_report_data stores the mask as text such as "0xF000", or null without efficiency
  // cores; a flag without a text mask gets a general word instead.
  std::string ecores = text("h1_uniform");
  if (report_flag(report, {"has_ecores"}, false)) {
    const Json* mask = report_at(report, {"ecore_mask"});
    ecores = fill(same_word("h1_ecore_mask"),
                  {mask != nullptr && mask->is_string() ? mask->get_ref<const std::string&>()
                                                        : same_word("h1_mask_on")});
  }
  rows += report_kv_row(report_word("ecores", en), ecores);
  if (is_number(cpu, "base_mhz")) {
    // The record holds MHz: 3400 is divided by 1000 and reads "3.40 GHz".
    const double mhz = base::json_double(base::json_member(cpu, "base_mhz")).value_or(0.0);
    rows += report_kv_row(report_word("base_clock", en), base::format_fixed(mhz / 1000.0, 2) + " GHz");
  }
  // The L3 size alone decides on the row, and an L2 size that can't be read counts as 0. With 2048
  // KB and 32768 KB the row reads "2.0 MB / 32.0 MB".
  if (is_number(cpu, "l3_kb")) {
    const double l2 = base::json_double(base::json_member(cpu, "l2_kb")).value_or(0.0);
    const double l3 = base::json_double(base::json_member(cpu, "l3_kb")).value_or(0.0);
    rows += report_kv_row(same_word("h1_cache"), base::format_fixed(l2 / 1024.0, 1) + " MB / " +
                                                     base::format_fixed(l3 / 1024.0, 1) + " MB");
  }
  rows += report_kv_row(report_word("platform", en),
                        join_present({text_of(cpu, "platform"), text_of(cpu, "socket")}, kReportDot));
  rows += report_kv_row(same_word("h1_ucode"), report_text(report, {"sysinfo", "board", "ucode"}));
  return rows;
}

// The card's power limits, when the driver lets the program change them: the NVIDIA power state
// with a current and a highest limit.
std::string power_limit_row(const Json& report) {
  const Json& gpuoc = object_at(report, {"gpuoc"});
  const Json& power = object_at(gpuoc, {"power"});
  // The empty string tells graphics_box that there are no adjustable limits, and it then falls
  // back to the card's default power. The default limit is not tested here, only the two ends that
  // make the row useful.
  if (text_of(gpuoc, "vendor") != "nvidia" || !is_number(power, "current") || !is_number(power, "max"))
    return {};
  return report_kv_row(
      same_word("h2_power_limit"),
      fill("{} W / {} W / {} W", {vt(power, "current"), vt(power, "default"), vt(power, "max")}));
}

// The total comes from the record and is not added up from the folders, and each figure is rounded
// on its own. Two folders of 1.4 MB read 1 MB each beside a total of 2.8 that reads 3 MB.
std::string shader_text(const Json& report) {
  const Json& shader = object_at(report, {"shader"});
  std::vector<std::string> dirs;
  for (const auto& dir : report_list(shader, {"dirs"}))
    dirs.push_back(fill("{}: {} MB", {text_of(dir, "name"), whole(base::json_member(dir, "mb"))}));
  std::string list;
  for (const auto& dir : dirs) list += (list.empty() ? "" : std::string(kReportDot)) + dir;
  return fill("{} MB ({})", {whole(base::json_member(shader, "total_mb")), list});
}

std::string graphics_box(const Json& report, bool en) {
  const Json& gpu = object_at(report, {"sysinfo", "gpu"});
  std::string rows = report_kv_row(report_word("primary_gpu", en), text_of(gpu, "name"));
  if (is_number(gpu, "vram_gb")) rows += report_kv_row("VRAM", vt(gpu, "vram_gb") + " GB");
  // Without a date the driver stands alone, as the pattern would otherwise leave empty brackets
  // behind it.
  const std::string date = text_of(gpu, "driver_date");
  rows +=
      report_kv_row(same_word("h2_driver"),
                    date.empty() ? text_of(gpu, "driver") : fill("{} ({})", {text_of(gpu, "driver"), date}));
  rows += report_kv_row(same_word("h2_pcie"), text_of(gpu, "pcie"));
  // At most one power row is shown. The limits from the driver already include the default, so the
  // profile's own figure is used only when they are missing.
  const std::string power = power_limit_row(report);
  if (!power.empty())
    rows += power;
  else if (is_number(gpu, "power_default"))
    rows += report_kv_row(same_word("h2_power_default"), vt(gpu, "power_default") + " W");
  const Json& others = report_list(gpu, {"others"});
  if (!others.empty()) rows += report_kv_row(same_word("h2_others"), join_texts(others, ", "));
  // The number is checked here because shader_text would print a missing total as 0 MB.
  if (is_number(object_at(report, {"shader"}), "total_mb"))
    rows += report_kv_row(same_word("h2_shader"), shader_text(report));
  return rows;
}

std::string board_box(const Json& report) {
  const Json& board = object_at(report, {"sysinfo", "board"});
  std::string rows = report_kv_row(
      same_word("h3_model"),
      join_present({text_of(board, "maker"), text_of(board, "product"), text_of(board, "board_rev")}, " "));
  rows += report_kv_row(same_word("h3_bios"),
                        join_present({text_of(board, "bios"), text_of(board, "bios_date")}, kReportDot));
  // This row depends on an earlier look-up of the newest BIOS being in the record. Without such an
  // object it is left out, not shown blank.
  const Json* latest = base::json_object(report_at(board, {"check", "latest"}));
  if (latest != nullptr)
    rows += report_kv_row(same_word("h3_latest_bios"),
                          join_present({text_of(*latest, "version"), text_of(*latest, "date")}, kReportDot));
  rows += report_kv_row(same_word("h3_boot"), text_of(board, "firmware"));
  rows += report_kv_row(same_word("h3_secure_boot"), vt(board, "secure_boot"));
  // Without a TPM object there is no row. With one, a missing `on` flag reads as off.
  if (const Json* tpm = base::json_object(base::json_member(board, "tpm")))
    rows += report_kv_row(
        same_word("h3_tpm"),
        fill("{} ({})", {text_of(*tpm, "spec"),
                         same_word(base::json_get_bool(*tpm, "on", false) ? "h3_on" : "h3_off")}));
  // The value can be the text "hv", which gets its own wording for a running hypervisor, or
  // something else that report_value_text turns into words. A missing key reaches that function as
  // a null pointer.
  const Json* virt = base::json_member(board, "virt");
  rows += report_kv_row(same_word("h3_virt"), virt != nullptr && virt->is_string() && *virt == "hv"
                                                  ? text("h3_hypervisor")
                                                  : report_value_text(virt));
  rows += report_kv_row(same_word("h3_rebar"), vt(board, "rebar"));
  return rows;
}

// The render worker card as its owner gives it: `has`, the current `value`, the recommended `rec`
// and the user's `choice`.
std::string system_box(const Json& report, const PageFacts& facts) {
  // The computer's name comes from the page facts, not from the record like the rest of this box.
  std::string rows = report_kv_row(same_word("h4_pc"), facts.pc_name);
  rows += report_kv_row(same_word("h4_edition"), report_text(report, {"sysinfo", "os", "caption"}));
  rows += report_kv_row(same_word("h4_version"), fill(same_word("h4_version_value"),
                                                      {report_text(report, {"sysinfo", "os", "display"}),
                                                       report_text(report, {"sysinfo", "os", "build"})}));
  rows += report_kv_row(same_word("h4_boot"), report_text(report, {"sysinfo", "os", "boot"}));
  // This is the state gather_report_data read at its start, not the state at the moment the page
  // is written.
  rows += report_kv_row(same_word("h4_game_running"),
                        same_word(report_flag(report, {"game_running"}, false) ? "h_yes" : "h_no"));
  const Json& rwc = object_at(report, {"rwc"});
  if (base::json_get_bool(rwc, "has", false)) {
    // A missing choice and a stored null mean the same: the user has not chosen, and the automatic
    // word is shown. A value of 8 and a recommended 6 then read "8 / 6 /" followed by that word.
    const Json* choice = base::json_member(rwc, "choice");
    rows += report_kv_row(same_word("h4_rwc"), fill("{} / {} / {}", {vt(rwc, "value"), vt(rwc, "rec"),
                                                                     choice == nullptr || choice->is_null()
                                                                         ? text("h4_rwc_auto")
                                                                         : report_value_text(choice)}));
  }
  return rows;
}

// The summary line is written even when the profile has no memory data; only the table of modules
// depends on the item list.
void append_memory(std::string& out, const Json& report) {
  const Json& ram = object_at(report, {"sysinfo", "ram"});
  const auto rated = base::json_int(base::json_member(ram, "rated"));
  // The note may be empty but still has to be passed below, since the values fill the summary's
  // gaps in order and a missing one would shift the module and slot counts.
  const std::string note = rated ? fill(same_word("h5_rated"), {std::to_string(*rated)}) : "";
  const std::string summary = fill(
      same_word("h5_summary"),
      {vt(ram, "gb"), text_of(ram, "type"), vt(ram, "speed"), note, vt(ram, "modules"), vt(ram, "slots")});
  // The summary is escaped once, after it has been filled, so its parts are passed in as plain
  // text.
  out += report_piece("memory_head", {{"title", same_word("h5_title")}, {"summary", html_escape(summary)}});
  const Json& items = report_list(ram, {"items"});
  if (items.empty()) return;
  std::string rows;
  for (const auto& item : items) {
    rows += report_piece("memory_row", {{"slot", html_escape(text_of(item, "slot"))},
                                        {"gb", html_escape(vt(item, "gb"))},
                                        {"speed", html_escape(vt(item, "speed"))},
                                        {"maker", html_escape(text_of(item, "maker"))},
                                        {"part", html_escape(text_of(item, "part"))}});
  }
  out += report_piece("memory_table", {{"h_slot", same_word("h5_h_slot")},
                                       {"h_size", same_word("h5_h_size")},
                                       {"h_speed", same_word("h5_h_speed")},
                                       {"h_maker", same_word("h5_h_maker")},
                                       {"h_part", same_word("h5_h_part")},
                                       {"rows", rows}});
}

// Collects what the drive reports, in the order health, temperature, wear, hours, and leaves out
// each reading that is missing. The result is plain text that append_drives escapes.
std::string drive_health(const Json& disk) {
  std::vector<std::string> pieces;
  const std::string health = text_of(disk, "health");
  if (!health.empty()) pieces.push_back(fill(same_word("h6_health"), {health}));
  // The test asks whether a reading exists, not whether it is above zero, so 0 degrees is still
  // shown. The degree sign and the "C" are separate literals because a hexadecimal escape takes in
  // every hex digit that follows, and C is one of them. A reading of 41 gives "41 °C".
  if (const auto temp = base::json_int(base::json_member(disk, "temp")))
    pieces.push_back(std::to_string(*temp) +
                     " \xC2\xB0"
                     "C");
  if (const auto wear = base::json_int(base::json_member(disk, "wear")))
    pieces.push_back(fill(same_word("h6_wear"), {std::to_string(*wear)}));
  // Hours are rounded to whole ones: 1234.5 is a tie and reads "1234 h".
  if (is_number(disk, "hours")) pieces.push_back(whole(base::json_member(disk, "hours")) + " h");
  return join_present(pieces, kReportDot);
}

std::string drive_partitions(const Json& disk) {
  const Json* vols = base::json_array(base::json_member(disk, "vols"));
  // Only a missing list gets the placeholder; a list that is there but empty gives an empty cell.
  if (vols == nullptr) return std::string(kPlaceholder);
  std::string out;
  for (const auto& vol : *vols) {
    const Json* free = base::json_member(vol, "Free");
    const Json* size = base::json_member(vol, "Size");
    // Stands in for a free space or size that can't be read as an unsigned integer, so that
    // size_text receives a number in either case. The pointers to it are used only within the fill
    // below, while it still exists.
    const Json zero = 0;
    if (!out.empty()) out += kReportDot;
    out += fill(same_word("h6_free_of"),
                {text_of(vol, "letter"), size_text(base::json_uint(free) ? free : &zero),
                 size_text(base::json_uint(size) ? size : &zero)});
  }
  return out;
}

// A drive that was never measured gets a word for it. Once there is a result object, a missing
// speed or IOPS figure reads as 0, because whole() has no other way to show it.
std::string drive_bench(const Json& disk) {
  const Json* bench = base::json_object(base::json_member(disk, "bench"));
  if (bench == nullptr) return text("h6_unmeasured");
  return fill(same_word("h6_bench"),
              {whole(base::json_member(*bench, "seq_read")), whole(base::json_member(*bench, "seq_write")),
               fixed_of(base::json_member(*bench, "rand4k"), 1), whole(base::json_member(*bench, "iops"))});
}

// Adds title and table together or nothing, so a record without drives leaves no empty heading.
void append_drives(std::string& out, const Json& report) {
  const Json& disks = report_list(report, {"sysinfo", "disks"});
  if (disks.empty()) return;
  std::string rows;
  for (const auto& disk : disks) {
    rows += report_piece("drive_row", {{"name", html_escape(text_of(disk, "name"))},
                                       {"bus", html_escape(text_of(disk, "bus"))},
                                       {"media", html_escape(text_of(disk, "media"))},
                                       {"size", html_escape(size_text(base::json_member(disk, "size")))},
                                       {"health", html_escape(drive_health(disk))},
                                       {"parts", html_escape(drive_partitions(disk))},
                                       {"bench", html_escape(drive_bench(disk))}});
  }
  out += report_piece("drives_table", {{"title", same_word("h6_title")},
                                       {"h_drive", same_word("h6_h_drive")},
                                       {"h_bus", same_word("h6_h_bus")},
                                       {"h_size", same_word("h6_h_size")},
                                       {"h_health", same_word("h6_h_health")},
                                       {"h_parts", same_word("h6_h_parts")},
                                       {"h_bench", same_word("h6_h_bench")},
                                       {"rows", rows}});
}

void append_monitors(std::string& out, const Json& report) {
  const Json& monitors = report_list(report, {"sysinfo", "monitors"});
  if (monitors.empty()) return;
  std::string rows;
  for (const auto& monitor : monitors) {
    const bool primary = base::json_get_bool(monitor, "primary", false);
    // The trim drops the white space that an empty range can leave at the end of the filled text.
    // The std::string is made within the same expression, before the temporary text from fill is
    // gone.
    const std::string vrr = base::json_get_bool(monitor, "vrr", false)
                                ? std::string(base::trim_white_space(
                                      fill(same_word("h7_vrr_on"), {text_of(monitor, "vrr_range")})))
                                : text("h_no");
    const Json* panel = base::json_object(base::json_member(monitor, "panel"));
    // The response time carries a "~" and its source because it is an approximate figure. A panel
    // labelled IPS with 4 ms reads "IPS (~4.0 ms", then the source and the closing bracket.
    const std::string panel_text =
        panel == nullptr ? std::string(kPlaceholder)
                         : fill("{} (~{} ms \xC2\xB7 {})",
                                {text_of(*panel, "type_label"), fixed_of(base::json_member(*panel, "ms"), 1),
                                 text_of(*panel, "src")});
    // The badge is finished markup from report_piece, so it goes in without html_escape, which
    // would make its tags show up as text. The values from the record around it are escaped.
    rows += report_piece(
        "monitor_row", {{"name", html_escape(text_of(monitor, "name"))},
                        {"primary", primary ? " " + report_piece("badge", {{"class", "st-info"},
                                                                           {"text", same_word("h7_primary")}})
                                            : ""},
                        {"res", html_escape(text_of(monitor, "res"))},
                        {"hz", html_escape(vt(monitor, "hz"))},
                        {"max_word", same_word("h7_max")},
                        {"max_hz", html_escape(vt(monitor, "max_hz"))},
                        {"vrr", html_escape(vrr)},
                        {"hdr", same_word(base::json_get_bool(monitor, "hdr", false) ? "h_yes" : "h_no")},
                        {"panel", html_escape(panel_text)}});
  }
  out += report_piece("monitors_table", {{"title", same_word("h7_title")},
                                         {"h_monitor", same_word("h7_h_monitor")},
                                         {"h_mode", same_word("h7_h_mode")},
                                         {"h_vrr", same_word("h7_h_vrr")},
                                         {"h_panel", same_word("h7_h_panel")},
                                         {"rows", rows}});
}

// Returns plain text with the version and file time of each program, and an empty string for a
// game that lists none. The caller escapes it.
std::string executables(const Json& game) {
  std::string out;
  for (const auto& exe : report_list(game, {"exes"})) {
    if (!out.empty()) out += ", ";
    out +=
        fill("{} (v{} \xC2\xB7 {})", {text_of(exe, "exe"), text_of(exe, "version"), text_of(exe, "mtime")});
  }
  return out;
}

void append_devices(std::string& out, const Json& report) {
  const Json& nets = report_list(report, {"sysinfo", "net"});
  const Json& pads = report_list(report, {"pad", "last", "devices"});
  const Json& games = report_list(report, {"sysinfo", "cod"});
  // The network test doesn't count here: its row appears only in a table that a network adapter, a
  // controller or a game has brought up.
  if (nets.empty() && pads.empty() && games.empty()) return;
  std::string rows;
  for (const auto& net : nets) {
    rows += report_piece("net_row", {{"kind", same_word("h8_net")},
                                     {"name", html_escape(text_of(net, "name"))},
                                     {"desc", html_escape(text_of(net, "desc"))},
                                     {"speed", html_escape(text_of(net, "speed"))},
                                     {"note", html_escape(text_of(net, "note"))}});
  }
  // This single row stands right after the adapters it belongs with, and is left out when no test
  // result is stored.
  if (const Json* result = base::json_object(report_at(report, {"nettest", "result"}))) {
    rows += report_piece("bloat_row", {{"test", same_word("h8_bloat_test")},
                                       {"grade_word", same_word("h8_grade")},
                                       {"grade", html_escape(text_of(*result, "grade"))},
                                       {"bloat", html_escape(vt(*result, "bloat_ms"))},
                                       {"down", html_escape(vt(*result, "down_mbps"))},
                                       {"up", html_escape(vt(*result, "up_mbps"))},
                                       {"idle_word", same_word("h8_idle")},
                                       {"idle", html_escape(vt(*result, "idle_ms"))}});
  }
  const std::string selected = report_text(report, {"pad", "selected"});
  for (const auto& pad : pads) {
    // Without the first test, an empty selection would equal the empty key of a controller and
    // mark it as in use.
    const bool in_use = !selected.empty() && selected == text_of(pad, "key");
    rows += report_piece(
        "pad_row",
        {{"kind", same_word("h8_pad")},
         {"name", html_escape(text_of(pad, "name"))},
         {"in_use",
          in_use ? report_piece("badge", {{"class", "st-ok"}, {"text", same_word("h8_in_use")}}) : ""},
         {"conn", html_escape(text_of(pad, "conn"))},
         {"method", html_escape(text_of(pad, "method"))},
         {"declared_word", same_word("h8_declared")},
         {"declared", html_escape(vt(pad, "declared_hz"))},
         {"measured_word", same_word("h8_measured")},
         {"measured", html_escape(vt(pad, "measured_hz"))},
         {"wait", html_escape(vt(pad, "wait_ms"))},
         {"note", html_escape(text_of(pad, "note"))}});
  }
  // A game's size goes through size_text like that of a drive, and its programs are joined into
  // one cell.
  for (const auto& game : games) {
    rows += report_piece("game_row", {{"kind", same_word("h8_game")},
                                      {"name", html_escape(text_of(game, "name"))},
                                      {"launcher", html_escape(text_of(game, "launcher"))},
                                      {"path", html_escape(text_of(game, "path"))},
                                      {"size", html_escape(size_text(base::json_member(game, "size")))},
                                      {"exes", html_escape(executables(game))}});
  }
  out += report_piece("devices_table", {{"title", same_word("h8_title")},
                                        {"h_kind", same_word("h8_h_kind")},
                                        {"h_item", same_word("h8_h_item")},
                                        {"h_spec", same_word("h8_h_spec")},
                                        {"h_notes", same_word("h8_h_notes")},
                                        {"rows", rows}});
}

}  // namespace

// Always writes the section, even from an empty record: the boxes and the memory summary have
// wording for missing values, while drives, monitors and devices drop out on their own.
void append_hardware_section(std::string& out, const Json& report, const PageFacts& facts) {
  const bool en = facts.english;
  out += report_piece(
      "section_open",
      {{"number", "1"}, {"title", report_word("s1_title", en)}, {"sub", report_word("s1_side", en)}});
  // Each helper returns finished rows, which go into the boxes as they are; escaping them here
  // would break their markup.
  out += report_piece("hardware_boxes", {{"t_cpu", same_word("h1_title")},
                                         {"cpu", processor_box(report, en)},
                                         {"t_gpu", same_word("h2_title")},
                                         {"gpu", graphics_box(report, en)},
                                         {"t_board", same_word("h3_title")},
                                         {"board", board_box(report)},
                                         {"t_system", same_word("h4_title")},
                                         {"system", system_box(report, facts)}});
  // The order of these calls is the order on the page. Each one appends whole blocks to `out`, so
  // they can be moved among themselves but have to stay before the closing piece.
  append_memory(out, report);
  append_drives(out, report);
  append_monitors(out, report);
  append_devices(out, report);
  out += report_pieces().piece("section_close");
}

}  // namespace vq::report
