// Section 1 of the report: the machine as the program sees it.
#include "base/json_lookup.h"
#include "base/number_text.h"
#include "base/rounding.h"
#include "base/unicode.h"
#include "report/report_sections.h"
#include "report/report_text.h"

namespace vq::report {
namespace {

using base::Json;

constexpr std::string_view kDot = " \xC2\xB7 ";

const Json& object_at(const Json& root, std::initializer_list<std::string_view> keys) {
  static const Json empty = Json::object();
  const Json* found = base::json_object(report_at(root, keys));
  return found != nullptr ? *found : empty;
}

bool is_number(const Json& object, std::string_view key) {
  const Json* value = base::json_member(object, key);
  return value != nullptr && value->is_number();
}

std::string whole(const Json* value) {
  return base::format_fixed(base::round_half_even(base::json_double(value).value_or(0.0)), 0);
}

std::string processor_box(const Json& report, bool en) {
  const Json& cpu = object_at(report, {"sysinfo", "cpu"});
  std::string rows = report_kv_row(report_word("model", en), text_of(cpu, "name"));
  if (is_number(cpu, "cores"))
    rows += report_kv_row(report_word("cores_threads", en),
                          fill("{} / {}", {vt(cpu, "cores"), vt(cpu, "threads")}));
  std::string ecores = "No (arquitectura uniforme)";
  if (report_flag(report, {"has_ecores"}, false)) {
    const Json* mask = report_at(report, {"ecore_mask"});
    ecores = fill("S\xC3\xAD (m\xC3\xA1scara E-cores: {})",
                  {mask != nullptr && mask->is_string() ? mask->get_ref<const std::string&>() : "activa"});
  }
  rows += report_kv_row(report_word("ecores", en), ecores);
  if (is_number(cpu, "base_mhz")) {
    const double mhz = base::json_double(base::json_member(cpu, "base_mhz")).value_or(0.0);
    rows += report_kv_row(report_word("base_clock", en), base::format_fixed(mhz / 1000.0, 2) + " GHz");
  }
  if (is_number(cpu, "l3_kb")) {
    const double l2 = base::json_double(base::json_member(cpu, "l2_kb")).value_or(0.0);
    const double l3 = base::json_double(base::json_member(cpu, "l3_kb")).value_or(0.0);
    rows += report_kv_row("Cach\xC3\xA9 L2 / L3", base::format_fixed(l2 / 1024.0, 1) + " MB / " +
                                                      base::format_fixed(l3 / 1024.0, 1) + " MB");
  }
  rows += report_kv_row(report_word("platform", en),
                        join_present({text_of(cpu, "platform"), text_of(cpu, "socket")}, kDot));
  rows += report_kv_row(
      "Microc\xC3\xB3"
      "digo",
      report_text(report, {"sysinfo", "board", "ucode"}));
  return rows;
}

// The card's power limits, when the driver lets the program change them: the NVIDIA power state
// with a current and a highest limit.
std::string power_limit_row(const Json& report) {
  const Json& gpuoc = object_at(report, {"gpuoc"});
  const Json& power = object_at(gpuoc, {"power"});
  if (text_of(gpuoc, "vendor") != "nvidia" || !is_number(power, "current") || !is_number(power, "max"))
    return {};
  return report_kv_row(
      "Power Limit (actual / f\xC3\xA1"
      "brica / m\xC3\xA1x.)",
      fill("{} W / {} W / {} W", {vt(power, "current"), vt(power, "default"), vt(power, "max")}));
}

std::string shader_text(const Json& report) {
  const Json& shader = object_at(report, {"shader"});
  std::vector<std::string> dirs;
  for (const auto& dir : report_list(shader, {"dirs"}))
    dirs.push_back(fill("{}: {} MB", {text_of(dir, "name"), whole(base::json_member(dir, "mb"))}));
  std::string list;
  for (const auto& dir : dirs) list += (list.empty() ? "" : std::string(kDot)) + dir;
  return fill("{} MB ({})", {whole(base::json_member(shader, "total_mb")), list});
}

std::string graphics_box(const Json& report, bool en) {
  const Json& gpu = object_at(report, {"sysinfo", "gpu"});
  std::string rows = report_kv_row(report_word("primary_gpu", en), text_of(gpu, "name"));
  if (is_number(gpu, "vram_gb")) rows += report_kv_row("VRAM", vt(gpu, "vram_gb") + " GB");
  const std::string date = text_of(gpu, "driver_date");
  rows += report_kv_row(
      "Driver", date.empty() ? text_of(gpu, "driver") : fill("{} ({})", {text_of(gpu, "driver"), date}));
  rows += report_kv_row("Enlace PCIe", text_of(gpu, "pcie"));
  const std::string power = power_limit_row(report);
  if (!power.empty())
    rows += power;
  else if (is_number(gpu, "power_default"))
    rows += report_kv_row(
        "Potencia de f\xC3\xA1"
        "brica",
        vt(gpu, "power_default") + " W");
  const Json& others = report_list(gpu, {"others"});
  if (!others.empty()) rows += report_kv_row("Otras GPUs detectadas", join_texts(others, ", "));
  if (is_number(object_at(report, {"shader"}), "total_mb"))
    rows += report_kv_row("Cach\xC3\xA9 de sombreadores", shader_text(report));
  return rows;
}

std::string board_box(const Json& report) {
  const Json& board = object_at(report, {"sysinfo", "board"});
  std::string rows = report_kv_row(
      "Modelo",
      join_present({text_of(board, "maker"), text_of(board, "product"), text_of(board, "board_rev")}, " "));
  rows += report_kv_row("BIOS instalada",
                        join_present({text_of(board, "bios"), text_of(board, "bios_date")}, kDot));
  const Json* latest = base::json_object(report_at(board, {"check", "latest"}));
  if (latest != nullptr)
    rows += report_kv_row("\xC3\x9Altima BIOS publicada",
                          join_present({text_of(*latest, "version"), text_of(*latest, "date")}, kDot));
  rows += report_kv_row("Modo de arranque", text_of(board, "firmware"));
  rows += report_kv_row("Secure Boot", vt(board, "secure_boot"));
  if (const Json* tpm = base::json_object(base::json_member(board, "tpm")))
    rows += report_kv_row(
        "TPM", fill("{} ({})",
                    {text_of(*tpm, "spec"), base::json_get_bool(*tpm, "on", false) ? "Activo" : "Inactivo"}));
  const Json* virt = base::json_member(board, "virt");
  rows += report_kv_row("Virtualizaci\xC3\xB3n (VT-x / SVM)",
                        virt != nullptr && virt->is_string() && *virt == "hv"
                            ? "Activada (Hypervisor activo en Windows)"
                            : report_value_text(virt));
  rows += report_kv_row("Resizable BAR", vt(board, "rebar"));
  return rows;
}

// The render worker card as its owner gives it: `has`, the current `value`, the recommended `rec`
// and the user's `choice`.
std::string system_box(const Json& report, const PageFacts& facts) {
  std::string rows = report_kv_row("Equipo", facts.pc_name);
  rows += report_kv_row("Edici\xC3\xB3n Windows", report_text(report, {"sysinfo", "os", "caption"}));
  rows += report_kv_row("Versi\xC3\xB3n / Compilaci\xC3\xB3n",
                        fill("{} (Build {})", {report_text(report, {"sysinfo", "os", "display"}),
                                               report_text(report, {"sysinfo", "os", "build"})}));
  rows += report_kv_row("\xC3\x9Altimo arranque", report_text(report, {"sysinfo", "os", "boot"}));
  rows += report_kv_row("Juego en ejecuci\xC3\xB3n al exportar",
                        report_flag(report, {"game_running"}, false) ? "S\xC3\xAD" : "No");
  const Json& rwc = object_at(report, {"rwc"});
  if (base::json_get_bool(rwc, "has", false)) {
    const Json* choice = base::json_member(rwc, "choice");
    rows += report_kv_row(
        "RendererWorkerCount (actual / rec. / elegido)",
        fill("{} / {} / {}", {vt(rwc, "value"), vt(rwc, "rec"),
                              choice == nullptr || choice->is_null() ? "Autom\xC3\xA1tico (recomendado)"
                                                                     : report_value_text(choice)}));
  }
  return rows;
}

void append_memory(std::string& out, const Json& report) {
  const Json& ram = object_at(report, {"sysinfo", "ram"});
  const auto rated = base::json_int(base::json_member(ram, "rated"));
  const std::string note = rated ? " (perfil soportado: " + std::to_string(*rated) + " MT/s)" : "";
  const std::string summary = fill(
      "Total: {} GB {} \xC2\xB7 Velocidad activa: {} MT/s{} \xC2\xB7 M\xC3\xB3"
      "dulos: {} de {} ranuras",
      {vt(ram, "gb"), text_of(ram, "type"), vt(ram, "speed"), note, vt(ram, "modules"), vt(ram, "slots")});
  out += "<div class=\"sub-hd\"><span>1.5 Memoria RAM por Ranura</span><small class=\"mono\">" +
         html_escape(summary) + "</small></div>";
  const Json& items = report_list(ram, {"items"});
  if (items.empty()) return;
  out +=
      "<table><thead><tr><th>Ranura</th><th>Capacidad</th><th>Velocidad</th><th>Fabricante</"
      "th><th>N\xC3\xBAmero de "
      "parte</th></tr></thead><tbody>";
  for (const auto& item : items) {
    out += "<tr><td class=\"mono\">" + html_escape(text_of(item, "slot")) + "</td><td class=\"mono\">" +
           html_escape(vt(item, "gb")) + " GB</td><td class=\"mono\">" + html_escape(vt(item, "speed")) +
           " MT/s</td><td>" + html_escape(text_of(item, "maker")) + "</td><td class=\"mono\">" +
           html_escape(text_of(item, "part")) + "</td></tr>";
  }
  out += "</tbody></table>";
}

std::string drive_health(const Json& disk) {
  std::vector<std::string> pieces;
  const std::string health = text_of(disk, "health");
  if (!health.empty()) pieces.push_back("Salud: " + health);
  if (const auto temp = base::json_int(base::json_member(disk, "temp")))
    pieces.push_back(std::to_string(*temp) +
                     " \xC2\xB0"
                     "C");
  if (const auto wear = base::json_int(base::json_member(disk, "wear")))
    pieces.push_back("desgaste " + std::to_string(*wear) + "%");
  if (is_number(disk, "hours")) pieces.push_back(whole(base::json_member(disk, "hours")) + " h");
  return join_present(pieces, kDot);
}

std::string drive_partitions(const Json& disk) {
  const Json* vols = base::json_array(base::json_member(disk, "vols"));
  if (vols == nullptr) return std::string(kPlaceholder);
  std::string out;
  for (const auto& vol : *vols) {
    const Json* free = base::json_member(vol, "Free");
    const Json* size = base::json_member(vol, "Size");
    const Json zero = 0;
    if (!out.empty()) out += kDot;
    out +=
        fill("{}: {} libres de {}", {text_of(vol, "letter"), size_text(base::json_uint(free) ? free : &zero),
                                     size_text(base::json_uint(size) ? size : &zero)});
  }
  return out;
}

std::string drive_bench(const Json& disk) {
  const Json* bench = base::json_object(base::json_member(disk, "bench"));
  if (bench == nullptr) return "Sin medir";
  return fill("Seq R/W: {} / {} MB/s \xC2\xB7 4K: {} MB/s ({} IOPS)",
              {whole(base::json_member(*bench, "seq_read")), whole(base::json_member(*bench, "seq_write")),
               fixed_of(base::json_member(*bench, "rand4k"), 1), whole(base::json_member(*bench, "iops"))});
}

void append_drives(std::string& out, const Json& report) {
  const Json& disks = report_list(report, {"sysinfo", "disks"});
  if (disks.empty()) return;
  out +=
      "<div class=\"sub-hd\"><span>1.6 Unidades de Almacenamiento, Particiones y Velocidad</span></div>"
      "<table><thead><tr><th>Unidad f\xC3\xADsica</th><th>Bus / Tipo</th><th>Capacidad</th><th>Salud / "
      "Telemetr\xC3\xAD"
      "a SMART</th><th>Particiones (Total / Libre)</th><th>Benchmark medido</th></tr></thead><tbody>";
  for (const auto& disk : disks) {
    out += "<tr><td><b>" + html_escape(text_of(disk, "name")) + "</b></td><td class=\"mono\">" +
           html_escape(text_of(disk, "bus")) + std::string(kDot) + html_escape(text_of(disk, "media")) +
           "</td><td class=\"mono\">" + html_escape(size_text(base::json_member(disk, "size"))) +
           "</td><td>" + html_escape(drive_health(disk)) + "</td><td class=\"mono\">" +
           html_escape(drive_partitions(disk)) + "</td><td class=\"mono\">" + html_escape(drive_bench(disk)) +
           "</td></tr>";
  }
  out += "</tbody></table>";
}

void append_monitors(std::string& out, const Json& report) {
  const Json& monitors = report_list(report, {"sysinfo", "monitors"});
  if (monitors.empty()) return;
  out +=
      "<div class=\"sub-hd\"><span>1.7 Monitores, VRR/HDR y Latencia de Panel</span></div><table><thead><tr>"
      "<th>Monitor</th><th>Resoluci\xC3\xB3n y Hz</th><th>VRR (G-SYNC / FreeSync)</th><th>HDR</th><th>Panel "
      "y "
      "Latencia estimada</th></tr></thead><tbody>";
  for (const auto& monitor : monitors) {
    const bool primary = base::json_get_bool(monitor, "primary", false);
    const std::string vrr =
        base::json_get_bool(monitor, "vrr", false)
            ? std::string(base::trim_white_space(fill("S\xC3\xAD {}", {text_of(monitor, "vrr_range")})))
            : "No";
    const Json* panel = base::json_object(base::json_member(monitor, "panel"));
    const std::string panel_text =
        panel == nullptr ? std::string(kPlaceholder)
                         : fill("{} (~{} ms \xC2\xB7 {})",
                                {text_of(*panel, "type_label"), fixed_of(base::json_member(*panel, "ms"), 1),
                                 text_of(*panel, "src")});
    out += "<tr><td><b>" + html_escape(text_of(monitor, "name")) + "</b>" +
           (primary ? " <span class=\"badge st-info\">PRINCIPAL</span>" : "") + "</td><td class=\"mono\">" +
           html_escape(text_of(monitor, "res")) + " @ " + html_escape(vt(monitor, "hz")) +
           " Hz (m\xC3\xA1x. " + html_escape(vt(monitor, "max_hz")) + " Hz)</td><td>" + html_escape(vrr) +
           "</td><td>" + (base::json_get_bool(monitor, "hdr", false) ? "S\xC3\xAD" : "No") +
           "</td><td class=\"mono\">" + html_escape(panel_text) + "</td></tr>";
  }
  out += "</tbody></table>";
}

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
  if (nets.empty() && pads.empty() && games.empty()) return;
  out +=
      "<div class=\"sub-hd\"><span>1.8 Interfaces de Red, Controles (Polling Rate) e Instalaciones de "
      "Juegos</span></div><table><thead><tr><th>Tipo</th><th>Elemento</th><th>Especificaci\xC3\xB3n / Estado "
      "detectado</th><th>Observaciones</th></tr></thead><tbody>";
  for (const auto& net : nets) {
    out += "<tr><td><b>Red</b></td><td>" + html_escape(text_of(net, "name")) + "</td><td class=\"mono\">" +
           html_escape(text_of(net, "desc")) + std::string(kDot) + html_escape(text_of(net, "speed")) +
           "</td><td>" + html_escape(text_of(net, "note")) + "</td></tr>";
  }
  if (const Json* result = base::json_object(report_at(report, {"nettest", "result"}))) {
    out += "<tr><td><b>Bufferbloat</b></td><td>Prueba de carga de red</td><td class=\"mono\">Grado " +
           html_escape(text_of(*result, "grade")) + " (+" + html_escape(vt(*result, "bloat_ms")) +
           " ms) \xC2\xB7 \xE2\x86\x93 " + html_escape(vt(*result, "down_mbps")) + " Mbps / \xE2\x86\x91 " +
           html_escape(vt(*result, "up_mbps")) +
           " Mbps</td><td>Ping base: " + html_escape(vt(*result, "idle_ms")) + " ms</td></tr>";
  }
  const std::string selected = report_text(report, {"pad", "selected"});
  for (const auto& pad : pads) {
    const bool in_use = !selected.empty() && selected == text_of(pad, "key");
    out += "<tr><td><b>Control</b></td><td>" + html_escape(text_of(pad, "name")) + " " +
           (in_use ? "<span class=\"badge st-ok\">EN USO</span>" : "") + "</td><td class=\"mono\">" +
           html_escape(text_of(pad, "conn")) + std::string(kDot) + html_escape(text_of(pad, "method")) +
           " \xC2\xB7 Declarado: " + html_escape(vt(pad, "declared_hz")) +
           " Hz \xC2\xB7 Medido: " + html_escape(vt(pad, "measured_hz")) + " Hz (" +
           html_escape(vt(pad, "wait_ms")) + " ms)</td><td>" + html_escape(text_of(pad, "note")) +
           "</td></tr>";
  }
  for (const auto& game : games) {
    out += "<tr><td><b>Juego</b></td><td>" + html_escape(text_of(game, "name")) + " (" +
           html_escape(text_of(game, "launcher")) + ")</td><td class=\"mono\">" +
           html_escape(text_of(game, "path")) + std::string(kDot) +
           html_escape(size_text(base::json_member(game, "size"))) + "</td><td class=\"mono\">" +
           html_escape(executables(game)) + "</td></tr>";
  }
  out += "</tbody></table>";
}

}  // namespace

void append_hardware_section(std::string& out, const Json& report, const PageFacts& facts) {
  const bool en = facts.english;
  out += "<section class=\"sec\"><div class=\"sec-hd\"><h2>1. " + std::string(report_word("s1_title", en)) +
         "</h2><span>" + std::string(report_word("s1_side", en)) + "</span></div>";
  out +=
      "<div class=\"grid2\">\n  <div class=\"box\"><h3>1.1 Procesador y Topolog\xC3\xAD"
      "a</h3><table class=\"kvt\">" +
      processor_box(report, en) + "</table></div>\n";
  out +=
      "  <div class=\"box\"><h3>1.2 Tarjeta Gr\xC3\xA1"
      "fica y Driver</h3><table class=\"kvt\">" +
      graphics_box(report, en) + "</table></div>\n";
  out += "  <div class=\"box\"><h3>1.3 Placa Base, BIOS y Seguridad</h3><table class=\"kvt\">" +
         board_box(report) + "</table></div>\n";
  out += "  <div class=\"box\"><h3>1.4 Sistema Operativo y Sesi\xC3\xB3n</h3><table class=\"kvt\">" +
         system_box(report, facts) + "</table></div>\n</div>";
  append_memory(out, report);
  append_drives(out, report);
  append_monitors(out, report);
  append_devices(out, report);
  out += "</section>";
}

}  // namespace vq::report
