/*
 * Turns the facts, the settings analysis and the measurement's status into keys of `run.info` and
 * rows of the report. game_config_context builds the context the analysis runs with, and
 * judge_game_config later takes that same context together with the result. It stores the facts
 * first, then adds rows, and stops early with a list of manual checks when the settings file was
 * not found or not read. The stutter and bottleneck rows come last, worded by where the figures
 * were measured. The helpers replace absent members with defaults, so an incomplete analysis still
 * gives rows.
 */
#include "checks/game_config_rows.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "base/saturate.h"
#include "base/unicode.h"
#include "checks/check_categories.h"
#include "common/cfg_values.h"
#include "common/check_rows.h"
#include "common/shown_value.h"

namespace vq::checks {
namespace {

using base::Json;
using common::CheckStatus;

// Shared by worker_row and worker_missing_row, which also use the same id, so the report shows one
// and the same row whether or not the file has the key.
constexpr std::string_view kWorkerName = "Hilos de render (RendererWorkerCount)";
constexpr std::string_view kWorkerHowTo =
    "Edita el valor en el archivo con el juego cerrado (guarda copia). El juego puede restablecerlo tras una "
    "actualización.";
constexpr std::string_view kWorkerMissingDetail =
    "Esta versión del juego no expone la clave en el archivo leído.";
// The render threads recommended when the topology does not name fewer fast threads.
constexpr std::int64_t kDefaultWorkerThreads = 16;

constexpr std::string_view kUnnamedGame = "tu juego";
constexpr std::string_view kSettingsFilesHint =
    "s.1.0.cod25.txt0/.txt1 (Black Ops 7) · s.1.0.cod26.txt (Modern Warfare 4)";
constexpr std::string_view kFileNotFoundDetail =
    "Se busca en %LOCALAPPDATA%\\Activision\\Call of Duty\\Players y en Documentos\\Call of Duty\\players. "
    "Abre ese juego una vez (o, si el otro juego ya tiene el suyo, elígelo en Inicio, en «Ajustes del juego "
    "que se revisan y optimizan»), o indica la ruta en config.json (game_config_file).";

// One fixed row for add_manual_rows. The members are views of string literals, which live as long
// as the program.
struct ManualSetting {
  std::string_view name;
  std::string_view rec;
  std::string_view detail;
};

// What the player checks in the game's menus when its settings file cannot be read; the first row,
// latency, depends on the card and is made apart.
constexpr std::array<ManualSetting, 4> kManualSettings{{
    {"Generación de cuadros", "Apagado", "Sube FPS pero añade latencia."},
    {"V-Sync (juego y menús)", "Desactivado", "Añade latencia."},
    {"Objetivo de uso de VRAM", "70–90 %", "Más alto provoca tirones al cambiar de zona del mapa."},
    {"Precarga de sombreadores", "Activada", "Deja que termine tras cada actualización."},
}};
// Both latency texts need the ": ", because add_manual_rows cuts there: the part before it opens
// the detail, and the part after it is the recommended value.
constexpr std::string_view kNvidiaLatency = "NVIDIA Reflex: Activado + Boost";
constexpr std::string_view kOtherLatency = "AMD Anti-Lag 2: Activado";

// Spikes per minute of play: below the first the play was smooth, from the second on it stuttered.
constexpr double kSmoothSpikesPerMinute = 0.5;
// A rate from 0.5 up to but not including 3.0 gives a yellow row; 3.0 itself is already red.
constexpr double kStutterSpikesPerMinute = 3.0;
// Filled at run time with six arguments in a fixed order: average FPS, 1 % low, spikes per minute,
// then the CPU, GPU and system shares. The compiler does not check such a text, and a placeholder
// without a matching argument makes fmt throw format_error.
constexpr std::string_view kStutterSummary =
    "En tu última captura: {} FPS de promedio, 1 % low {} FPS y {:.1f} tirones por minuto (cuadros de más "
    "del "
    "doble de lo normal). En cada tirón se revisa qué subió: CPU {:.0f} %, GPU {:.0f} %, sistema {:.0f} %.";
// Has to keep the same six placeholders in the same order as kStutterSummary, since stutter_row
// fills either text with one call.
constexpr std::string_view kMatchStutterSummary =
    "En tu última partida medida: {} FPS de promedio, 1 % low {} FPS y {:.1f} tirones por minuto (cuadros de "
    "más del doble de lo normal). En cada tirón se revisa qué subió: CPU {:.0f} %, GPU {:.0f} %, sistema "
    "{:.0f} %.";
// Follows the cause in yellow and red rows; a smooth play gets a short closing sentence instead.
constexpr std::string_view kStutterTail =
    "Con G-Sync: V-Sync activado en el panel de NVIDIA (no en el juego) y Reflex, o un tope 3 FPS por debajo "
    "de "
    "tus Hz. Para comparar después de un cambio, graba una captura en En vivo («Grabar» en el panel «Grabar "
    "una "
    "captura»): su resultado dice de dónde salen los tirones.";
constexpr std::string_view kCpuCause =
    "La mayoría son del procesador (CPU). Qué ayuda: cierra programas en segundo plano, deja los hilos de "
    "render "
    "en el valor recomendado, no subas la distancia de detalle, y en Ryzen X3D de dos CCD usa el plan "
    "Balanceado "
    "con el driver de chipset de AMD y la Barra de juego para que el juego quede en el CCD con caché 3D.";
constexpr std::string_view kGpuCause =
    "La mayoría son de la tarjeta (GPU): se satura en esos momentos. Qué ayuda: baja un nivel la resolución "
    "de "
    "texturas, los volumétricos o las sombras; usa un modo de DLSS más ligero; y pon un tope de FPS un poco "
    "por "
    "debajo de tu 1 % low para que la tarjeta tenga margen.";
constexpr std::string_view kSystemCause =
    "La mayoría son del sistema (ni el CPU ni la GPU subieron): cargas de texturas, compilación de "
    "sombreadores o "
    "algo fuera del juego. Qué ayuda: después de cada actualización del juego o del driver deja terminar la "
    "precarga de sombreadores (en Gráficos del juego puedes reiniciarla); deja la caché de sombreadores de "
    "NVIDIA "
    "en Ilimitado; pon «Transmisión de texturas bajo demanda» en Mínima; si tu tarjeta tiene 8 GB o menos, "
    "baja "
    "un nivel la resolución de texturas; y cierra overlays y grabadores (Discord, Steam, iCUE, OBS).";

constexpr std::string_view kCpuFocus =
    "Tu última captura mostró cuello de botella en el procesador. En Modern Warfare 4 conviene priorizar "
    "hilos "
    "de render, bajar streaming del mundo, modelos, sombras, física y límite de cadáveres; no hace falta "
    "sacrificar calidad de GPU que no da más FPS.";
constexpr std::string_view kGpuFocus =
    "Tu última captura mostró cuello de botella en la tarjeta gráfica. En Modern Warfare 4 el mayor salto de "
    "FPS "
    "viene del modo/preset de DLSS o FSR, sombras, volumétricos, partículas y reflejos.";
constexpr std::string_view kMatchCpuFocus =
    "Tu última partida medida mostró cuello de botella en el procesador. En Modern Warfare 4 conviene "
    "priorizar hilos de render, bajar streaming del mundo, modelos, sombras, física y límite de cadáveres; "
    "no "
    "hace falta sacrificar calidad de GPU que no da más FPS.";
constexpr std::string_view kMatchGpuFocus =
    "Tu última partida medida mostró cuello de botella en la tarjeta gráfica. En Modern Warfare 4 el mayor "
    "salto de FPS viene del modo/preset de DLSS o FSR, sombras, volumétricos, partículas y reflejos.";

// The texts that name where the figures come from.
struct SourceTexts {
  // A run-time format text; kStutterSummary lists its arguments.
  std::string_view stutter_summary;
  // The name of the row that focus_row makes.
  std::string_view focus_name;
  // The detail of that row when the processor was the limit.
  std::string_view cpu_focus;
  // The detail of that row when the graphics card was the limit.
  std::string_view gpu_focus;
};
// The initialisers go by position and the four members share one type, so two swapped texts would
// still compile.
constexpr SourceTexts kCaptureTexts{kStutterSummary, "Enfoque de optimización según tu captura", kCpuFocus,
                                    kGpuFocus};
constexpr SourceTexts kMatchTexts{kMatchStutterSummary, "Enfoque de optimización según tu partida medida",
                                  kMatchCpuFocus, kMatchGpuFocus};

// Returns a reference to a constant with static storage, so a caller can hold on to it, as
// focus_row does.
const SourceTexts& source_texts(MeasuredPlay measured) {
  return measured == MeasuredPlay::capture ? kCaptureTexts : kMatchTexts;
}
// From this share of the card's memory in use the game stutters while it streams the map.
constexpr double kVramPeakWarnPct = 92.0;

using base::member_or_null;

// An absent member counts as false, so a true answer also tells the caller that the key can be
// indexed.
bool truthy_member(const Json& object, std::string_view key) {
  const Json* member = base::json_member(object, key);
  return member != nullptr && base::json_truthy(*member);
}

// `py_str` of a truthy name, else "tu juego".
std::string game_name_of(const Json& object, std::string_view key) {
  return truthy_member(object, key) ? base::py_str(object[std::string(key)]) : std::string(kUnnamedGame);
}

// A float with a whole value is accepted: 8.0 gives 8, while 8.5, text, infinity and NaN give
// nothing. The finite test is needed because floor(infinity) equals infinity and would pass the
// comparison after it.
std::optional<std::int64_t> whole_number(const Json* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  if (value->is_number_integer()) return base::json_int(value);
  const double number = value->get<double>();
  if (!std::isfinite(number) || std::floor(number) != number) return std::nullopt;
  return base::saturate_to_i64(number);
}

// The part of a path after its last separator.
std::string file_name_of(std::string_view path) {
  // Both separators are looked for, so "players\a.txt" and "players/a.txt" give "a.txt". A path
  // without a separator is returned whole.
  const std::size_t cut = path.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// A member that yields no number counts as 0, which lets stutter_row write its text from a partial
// status.
double number_or_zero(const Json* value) {
  const auto number = base::json_double(value);
  return number ? *number : 0.0;
}

std::int64_t whole_or_zero(const Json* value) { return base::saturate_to_i64(number_or_zero(value)); }

// `display` is a copy: a pointer into `info` would not survive the keys added here.
void store_analysis_facts(Json& info, const Json& context, const Json& analysis,
                          const std::optional<Json>& display) {
  // The context is kept exactly as the analysis received it, so a later reader of `info` sees the
  // inputs behind the stored results.
  info["gc_ctx"] = context;
  Json gamecfg = Json::object();
  // Members the analysis lacks are written as null, so these six keys exist in gamecfg whatever
  // the outcome.
  for (const std::string_view key : {"path", "game", "mtime", "files", "entries", "error"}) {
    gamecfg[std::string(key)] = member_or_null(analysis, key);
  }
  info["gamecfg"] = std::move(gamecfg);
  info["game_snapshot"] = member_or_null(analysis, "snapshot");
  Json caps = Json::object();
  caps["game"] = member_or_null(analysis, "fps_cap");
  caps["game_vsync"] = game_vsync_on(analysis);
  info["fps_caps"] = std::move(caps);
  const Json* hints = base::json_array(base::json_member(analysis, "fps_cap_hints"));
  info["fps_cap_hints"] = hints != nullptr ? *hints : Json::array();
  info["render"] = member_or_null(analysis, "render");
  // Without a display, `game_display` in `info` is left as it was.
  if (display) {
    Json size = Json::object();
    size["w"] = member_or_null(*display, "width");
    size["h"] = member_or_null(*display, "height");
    info["game_display"] = std::move(size);
  }
}

// Builds the row with a gray placeholder status, because make_check_row takes a CheckStatus while
// the analysis supplies its verdict as text.
Json worker_row(const Json& worker) {
  const auto status = base::json_text(base::json_member(worker, "status"));
  Json row =
      common::make_check_row("render_workers", kCatRenderThreads, kWorkerName, CheckStatus::gray,
                             member_or_null(worker, "value"), member_or_null(worker, "rec"),
                             fmt::format("{} [clave: {}]", base::py_str(member_or_null(worker, "detail")),
                                         base::py_str(member_or_null(worker, "key"))),
                             common::make_info_action(kWorkerHowTo));
  // Replaces the gray from above. A worker without a status text ends up with an empty status, not
  // a gray one.
  row["status"] = std::string(status.value_or(""));
  return row;
}

Json worker_missing_row(const Json& context) {
  const auto fast = whole_number(base::json_member(base::json_member(context, "topo"), "fast_threads"));
  // A count from 1 to 15 is taken as it is, so 8 fast threads give "8 o 7". With 0, a negative
  // number, 16 or more, or no count at all, the default gives "16 o 15".
  const std::int64_t threads =
      fast && *fast >= 1 && *fast < kDefaultWorkerThreads ? *fast : kDefaultWorkerThreads;
  return common::make_check_row(
      "render_workers", kCatRenderThreads, kWorkerName, CheckStatus::gray, "No está en el archivo",
      fmt::format("{} o {} (hilos más potentes)", threads, threads - 1), kWorkerMissingDetail);
}

// What the player checks in the game when the file's settings are not known.
void add_manual_rows(CheckRun& run) {
  // A vendor that is missing compares unequal here, so an unknown card gets the non-NVIDIA latency
  // text.
  const bool nvidia = base::json_text(base::json_member(run.info, "gpu_vendor")) == "nvidia";
  const std::string_view latency = nvidia ? kNvidiaLatency : kOtherLatency;
  // In the NVIDIA text the cut is at 13, so the detail starts with "NVIDIA Reflex" and the
  // recommendation starts at 15 with "Activado + Boost".
  const std::size_t cut = latency.find(": ");
  const auto manual_row = [&](std::size_t position, std::string_view name, std::string_view rec,
                              std::string_view detail) {
    run.add(common::make_check_row("manual_" + std::to_string(position), kCatRenderThreads, name,
                                   CheckStatus::manual, "Revisa en el juego", rec, detail));
  };
  // Latency takes position 0 and the loop below adds 1 to its index, so the ids run from manual_0
  // to manual_4 without a clash.
  manual_row(0, "Latencia", latency.substr(cut + 2),
             fmt::format("{}. Reduce la latencia de entrada.", latency.substr(0, cut)));
  for (std::size_t i = 0; i < kManualSettings.size(); ++i) {
    manual_row(i + 1, kManualSettings[i].name, kManualSettings[i].rec, kManualSettings[i].detail);
  }
}

// "Modificado {}. " leads the detail only when the file's time could be read.
Json file_found_row(const Json& analysis) {
  const std::string path(base::json_text(base::json_member(analysis, "path")).value_or(""));
  const auto mtime = base::json_text(base::json_member(analysis, "mtime"));
  const std::string detail =
      mtime ? fmt::format(
                  "Modificado {}. Abajo, en \"{}\", cada ajuste comparado con el valor recomendado para "
                  "jugar competitivo.",
                  *mtime, kCatGameFile)
            : fmt::format(
                  "Abajo, en \"{}\", cada ajuste comparado con el valor recomendado para jugar competitivo.",
                  kCatGameFile);
  return common::make_check_row("cfg_file", kCatRenderThreads, "Archivo de configuración leído",
                                CheckStatus::green, file_name_of(path),
                                "El más reciente de " + game_name_of(analysis, "game"), detail,
                                common::make_open_action("Abrir carpeta", "cfgdir"));
}

// The file was found but not read: its settings are not known, so the player checks them in the game.
Json file_unreadable_row(const Json& analysis, std::string_view error) {
  // The error is followed by a full stop in the detail, so its text should come without one.
  return common::make_check_row(
      "cfg_file", kCatRenderThreads, "Archivo de configuración de " + game_name_of(analysis, "game"),
      CheckStatus::yellow, "No se pudo leer", "—",
      fmt::format("{}. Cierra el juego y vuelve a analizar; si sigue igual, revisa que el archivo no esté "
                  "bloqueado por otro programa. Mientras tanto, revisa estos ajustes en el juego.",
                  error),
      common::make_open_action("Abrir carpeta", "cfgdir"));
}

// The system wins a tie with the larger of the other two, and the GPU wins a tie with the CPU.
// Shares of 50, 0 and 50 give the system text, 40, 40 and 20 the GPU text, and 60, 30 and 10 the
// CPU text. Three zeros also end at the system text.
std::string_view stutter_cause(double cpu, double gpu, double system) {
  if (cpu <= system && gpu <= system) return kSystemCause;
  if (gpu < cpu) return kCpuCause;
  return kGpuCause;
}

Json stutter_row(const Json& status, MeasuredPlay measured) {
  const double spm = number_or_zero(base::json_member(status, "spm"));
  // The shares are read by position: CPU, GPU, system. A different order in `sp` would blame the
  // wrong part without any error.
  const Json& shares = base::json_get_array(status, "sp");
  const double cpu = number_or_zero(base::json_element(shares, 0));
  const double gpu = number_or_zero(base::json_element(shares, 1));
  const double system = number_or_zero(base::json_element(shares, 2));
  // fmt::runtime is required because the text is chosen while the program runs, and fmt's
  // compile-time check needs a constant.
  const std::string summary = fmt::format(
      fmt::runtime(source_texts(measured).stutter_summary), whole_or_zero(base::json_member(status, "fps")),
      whole_or_zero(base::json_member(status, "low1")), spm, cpu, gpu, system);
  CheckStatus level = CheckStatus::green;
  std::string detail;
  // The level comes from the unrounded rate, while the row shows one decimal. A rate of 0.46 is
  // therefore green although it reads "0.5/min".
  if (spm < kSmoothSpikesPerMinute) {
    detail = summary + " Tu partida casi no tuvo tirones.";
  } else {
    level = spm < kStutterSpikesPerMinute ? CheckStatus::yellow : CheckStatus::red;
    detail = fmt::format("{} {} {}", summary, stutter_cause(cpu, gpu, system), kStutterTail);
  }
  return common::make_check_row("stutter", kCatRenderThreads, "Tirones (stuttering)", level,
                                fmt::format("{:.1f}/min", spm), "< 0.5/min", detail);
}

// Says which side limited the frame rate, with advice to match. The level is green in either case,
// because the row guides the player and does not judge a setting.
std::optional<Json> focus_row(const Json& context, MeasuredPlay measured) {
  const auto limit = base::json_text(base::json_member(context, "capture_limit"));
  // An absent limit differs from both words, so it ends here too, as does "cap": a play held back
  // by a frame cap points to neither the CPU nor the GPU.
  if (limit != "cpu" && limit != "gpu") return std::nullopt;
  const bool cpu = limit == "cpu";
  const SourceTexts& texts = source_texts(measured);
  std::string detail(cpu ? texts.cpu_focus : texts.gpu_focus);
  // The memory advice is added from 92 % on, whichever side was the limit. A peak of 93.4 is shown
  // as "93 %", and an absent peak adds nothing.
  const auto peak = base::json_double(base::json_member(context, "vram_peak_pct"));
  if (peak && *peak >= kVramPeakWarnPct) {
    detail += fmt::format(
        " Además, tu VRAM llegó al {:.0f} %: VQ Control recomienda bajar VideoMemoryScale a 0.75 para evitar "
        "tirones.",
        *peak);
  }
  return common::make_check_row(
      "mw4_focus", kCatRenderThreads, texts.focus_name, CheckStatus::green,
      cpu ? "Límite en CPU" : "Límite en GPU",
      cpu ? "Priorizar ajustes de procesador" : "Priorizar resolución interna y efectos de GPU", detail);
}

}  // namespace

// The result points into `info`, so it must be used or copied before `info` is changed.
const Json* game_display(const Json& info, std::optional<std::size_t> picked) {
  const Json* displays = base::json_array(base::json_member(info, "displays"));
  if (displays == nullptr || displays->empty()) return nullptr;
  // An index beyond the list is ignored and the choice goes on to the primary display, so a stale
  // pick cannot read past the end.
  if (picked && *picked < displays->size()) return &(*displays)[*picked];
  for (const Json& display : *displays) {
    if (base::json_bool(base::json_member(display, "primary")) == true) return &display;
  }
  return &displays->front();
}

// Each key is written even when its fact is unknown, as null or empty text, so the analysis
// receives the same set of keys on any PC. `info` must already contain the vendor, memory and
// displays.
Json game_config_context(const Json& info, const GameConfigFacts& facts) {
  const Json* display = game_display(info, facts.game_display);
  Json context = Json::object();
  context["vendor"] = std::string(base::json_text(base::json_member(info, "gpu_vendor")).value_or(""));
  context["vram_gb"] = member_or_null(info, "vram_gb");
  context["max_hz"] = display != nullptr ? member_or_null(*display, "max_hz") : Json(nullptr);
  context["cores"] = facts.cores ? Json(*facts.cores) : Json(nullptr);
  context["threads"] = facts.threads;
  context["cpu"] = std::string(base::json_text(base::json_member(info, "cpu")).value_or(""));
  context["topo"] = member_or_null(info, "cpu_topology");
  // Anything but text becomes null, which focus_row later treats as no known limit.
  context["capture_limit"] = facts.capture_limit.is_string() ? facts.capture_limit : Json(nullptr);
  // NaN and infinity have no form in JSON, so they are replaced by null before they reach the
  // stored context.
  context["vram_peak_pct"] =
      facts.vram_peak_pct && std::isfinite(*facts.vram_peak_pct) ? Json(*facts.vram_peak_pct) : Json(nullptr);
  context["win_flip"] = facts.win_flip;
  return context;
}

// Answers false when the analysis has no entries, so a file that was not read counts as V-Sync not
// on.
bool game_vsync_on(const Json& analysis) {
  const Json* entries = base::json_array(base::json_member(analysis, "entries"));
  if (entries == nullptr) return false;
  for (const Json& entry : *entries) {
    const auto key = base::json_text(base::json_member(entry, "key"));
    if (!key || base::ascii_lower(*key) != "vsync") continue;
    const Json* value = base::json_member(entry, "value");
    // Text is used as it stands and other types are turned into text first, so a single test for
    // "off" covers both a string and, say, a boolean.
    const std::string text = value != nullptr && value->is_string()
                                 ? value->get<std::string>()
                                 : base::py_str(member_or_null(entry, "value"));
    // An entry that means off does not end the search: with two VSync entries, one of them on is
    // enough for true.
    if (!common::cfg_value_is_off(text)) return true;
  }
  return false;
}

// `context` should be the one `analysis` was made with, since the row for a missing worker key and
// the focus row are read from it.
void judge_game_config(CheckRun& run, const Json& context, const Json& analysis, const Json& dlss_status,
                       MeasuredPlay measured) {
  // This pointer leads into run.info, which the next call changes. It is copied in that call's
  // argument and not used afterwards.
  const Json* display = game_display(run.info, run.game_display);
  store_analysis_facts(run.info, context, analysis,
                       display != nullptr ? std::optional<Json>(*display) : std::nullopt);
  const bool found = base::json_text(base::json_member(analysis, "path")).has_value();
  const bool has_worker = truthy_member(analysis, "worker");
  // Comes before the test for the file, so a worker verdict is shown even if the analysis names no
  // path.
  if (has_worker) run.add(worker_row(analysis["worker"]));
  if (!found) {
    // With no file, the game's name comes from the run's configuration, where the rows for a file
    // that exists take it from the analysis.
    run.add(
        common::make_check_row("cfg_file", kCatRenderThreads,
                               "Archivo de configuración de " + game_name_of(run.config, "_cfg_game_name"),
                               CheckStatus::gray, "No encontrado", kSettingsFilesHint, kFileNotFoundDetail));
    add_manual_rows(run);
    return;
  }
  // An error next to a path means the file was located but its settings are unknown. The shown
  // settings rows are skipped and the manual list takes their place.
  if (const Json* error = base::json_member(analysis, "error"); error != nullptr && !error->is_null()) {
    run.add(file_unreadable_row(analysis, common::shown_value(*error, "no se pudo leer el archivo")));
    add_manual_rows(run);
    return;
  }
  // Waits until the file is known to have been read, because the row claims that the key is not in
  // it.
  if (!has_worker) run.add(worker_missing_row(context));
  run.add(file_found_row(analysis));
  // These rows arrive complete from the analysis and are added unchanged, in its order.
  if (const Json* rows = base::json_array(base::json_member(analysis, "checks"))) {
    for (const Json& row : *rows) run.add(row);
  }
  // The average FPS decides whether there is a measurement to report: if it is absent or null,
  // there is no stutter row, whatever else the status holds.
  const Json* fps = base::json_member(dlss_status, "fps");
  if (fps != nullptr && !fps->is_null()) run.add(stutter_row(dlss_status, measured));
  if (auto row = focus_row(context, measured)) run.add(std::move(*row));
}

}  // namespace vq::checks
