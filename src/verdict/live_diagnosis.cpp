/*
 * Turns one live snapshot and two process tables into a single JSON reply: a sentence on what
 * holds the frame rate, a list of findings, and rows for the suite's own apps. live_diagnosis
 * drives it. It first reads the limiter, then adds up usage per app in one AppContext, and only
 * then judges those sums, because the thresholds depend on the limiter and the sums must be
 * complete. System findings come ahead of app findings. The overall level follows the findings and
 * falls back to the summary's level when there are none.
 */
#include "verdict/live_diagnosis.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/json_lookup.h"
#include "base/rounding.h"
#include "base/unicode.h"

namespace vq::verdict {
namespace {

using base::Json;

// An app's RAM counts against it only from this share of used system memory; from the critical
// share below, its finding turns red and the system gets a finding of its own.
constexpr double kMemoryPressurePct = 80;
constexpr double kMemoryCriticalPct = 90;
constexpr double kHeavyAppRamMb = 1500;
constexpr double kVramFullShare = 0.95;
constexpr double kCpuHotC = 95;
constexpr double kBusyOthersCpuPct = 8;
constexpr std::size_t kMaxAppItems = 4;

struct Limits {
  double yellow;
  double red;
};

// Shares of the card and of the processor that make a finding, lower for the part that limits.
struct Thresholds {
  Limits gpu;
  Limits cpu;
};

// The scarcer part gets the tighter limits. An app using 5% of the card is a yellow finding when
// the card limits (from 4) and nothing otherwise (from 6). Both flags can be false, which leaves
// the looser limits for both.
Thresholds thresholds_for(bool gpu_bound, bool cpu_bound) {
  return {gpu_bound ? Limits{4, 10} : Limits{6, 15}, cpu_bound ? Limits{3, 7} : Limits{5, 12}};
}

struct KindWording {
  std::string_view label;  // empty: none
  std::string_view advice;
  // Whether use of the video encoder alone, with the card's share still under the yellow limit, is
  // worth a finding.
  bool encoder_finding;
};

// A kind that is not listed falls through to the last return: no label, generic advice, and
// encoder use still reported.
KindWording kind_wording(std::string_view kind) {
  if (kind == "wall") {
    return {"fondo animado",
            "Ciérralo o configúralo para que se pause cuando hay un juego en pantalla completa.", false};
  }
  if (kind == "stream") {
    return {
        "transmisión",
        "Si estás transmitiendo es normal; revisa en «Streaming» que codifique con la GPU (NVENC / AMF) y no "
        "con el procesador.",
        true};
  }
  if (kind == "rec") {
    return {"grabación / overlay",
            "Si no estás grabando ni transmitiendo, apaga la grabación en segundo plano o la repetición "
            "instantánea.",
            true};
  }
  if (kind == "web") {
    return {"navegador",
            "Cierra las pestañas con video o desactiva la aceleración por hardware del navegador.", true};
  }
  if (kind == "rgb") return {"RGB", "Ciérralo mientras juegas o baja la velocidad de sus efectos.", false};
  if (kind == "sys") {
    return {"Windows",
            "Suele ser temporal. Si se repite seguido, pausa el análisis o la actualización mientras juegas.",
            false};
  }
  return {"", "Ciérrala si no la necesitas mientras juegas.", true};
}

// Reads object[a], or object[a][b] when b is given. A value that cannot be read as a number
// becomes 0, which stays under every threshold used here, so missing data yields no finding.
double number_at(const Json& object, std::string_view a, std::string_view b = {}) {
  const Json* value = base::json_member(object, a);
  if (!b.empty()) value = base::json_member(value, b);
  return base::json_double(value).value_or(0);
}

// Keeps a missing pid apart from pid 0 instead of merging the two.
std::optional<std::uint32_t> pid_of(const Json& row) {
  const std::optional<std::uint64_t> pid = base::json_uint(base::json_member(row, "pid"));
  if (!pid) return std::nullopt;
  return static_cast<std::uint32_t>(*pid);
}

// Adds every row to the app that classify_process assigns it to, so an app with many processes is
// judged as a whole: three rows of 2, 3 and 1% CPU make one app at 6%. The two tables are never
// joined directly; CPU and GPU figures meet only because both loops use the same classification
// and index.
void add_process_usage(AppContext& context, const Json& processes, const Json& gpu_processes) {
  if (processes.is_array()) {
    for (const Json& row : processes) {
      const AppClass found = classify_process(context, base::json_get_text(row, "name"), pid_of(row));
      if (found.kind == AppClass::Kind::ignored) continue;
      // The index belongs to one of two lists, chosen by the kind; using it on the other list
      // would credit a different app. The reference is used for this row only and is looked up
      // again for the next.
      AppUsage& app =
          found.kind == AppClass::Kind::suite ? context.suite[found.index] : context.background[found.index];
      app.cpu += number_at(row, "cpu");
      app.ram_mb += number_at(row, "ram_mb");
    }
  }
  if (gpu_processes.is_array()) {
    for (const Json& row : gpu_processes) {
      const AppClass found = classify_process(context, base::json_get_text(row, "name"), pid_of(row));
      if (found.kind == AppClass::Kind::ignored) continue;
      AppUsage& app =
          found.kind == AppClass::Kind::suite ? context.suite[found.index] : context.background[found.index];
      app.gpu += number_at(row, "gpu");
      const std::string engine = base::to_lower_utf8(base::json_get_text(row, "engine"));
      // Matched at the start of the name, in Spanish or English. A search anywhere in the text
      // would also hit "decodificación", which contains "codific", and count video playback as
      // encoding.
      if (engine.starts_with("codific") || engine.starts_with("video encode")) app.encoding = true;
    }
  }
}

struct UsageFinding {
  std::string short_text;
  std::string level;
  // Only ranks findings, on a scale shared by the three resources: GPU percent times 1.2, CPU
  // percent as it is, RAM megabytes over 400. So 8% GPU (9.6) goes ahead of 9% CPU, and 4000 MB of
  // RAM scores 10.
  double score = 0;
  std::string text;
};

// Gives at most one finding each for the card, the processor and the memory, strongest first.
// app_item builds its short text from the first one, so the order is part of the result. Empty
// means the app bothers nobody.
std::vector<UsageFinding> app_findings(const AppUsage& app, const Thresholds& limits, double ram_pct) {
  std::vector<UsageFinding> findings;
  // Meant for values already at or over the yellow limit; it has no answer for "no finding".
  const auto level = [](double value, const Limits& at) { return value >= at.red ? "red" : "yellow"; };
  if (app.gpu >= limits.gpu.yellow) {
    findings.push_back({fmt::format("{:.0f}% GPU", app.gpu), level(app.gpu, limits.gpu), app.gpu * 1.2,
                        fmt::format("usa {:.0f}% de la tarjeta gráfica", app.gpu)});
  } else if (app.encoding && kind_wording(app.kind).encoder_finding) {
    // The fixed score of 3 keeps this behind the others: a CPU finding scores at least 3 and a RAM
    // finding at least 3.75, so it leads only when alone or on an exact tie.
    findings.push_back({"grabando video", "yellow", 3,
                        "está usando el codificador de video de la GPU (grabación o stream)"});
  }
  if (app.cpu >= limits.cpu.yellow) {
    findings.push_back({fmt::format("{:.0f}% CPU", app.cpu), level(app.cpu, limits.cpu), app.cpu,
                        fmt::format("usa {:.0f}% del procesador", app.cpu)});
  }
  // Both conditions are needed: 3000 MB with memory at 60% is no finding, at 85% it is yellow with
  // a score of 7.5, and at 92% it is red with the same score.
  if (ram_pct >= kMemoryPressurePct && app.ram_mb >= kHeavyAppRamMb) {
    const double gb = app.ram_mb / 1024;
    findings.push_back({fmt::format("{:.1f} GB RAM", gb), ram_pct >= kMemoryCriticalPct ? "red" : "yellow",
                        app.ram_mb / 400,
                        fmt::format("ocupa {:.1f} GB de RAM con la memoria al {:.0f}%", gb, ram_pct)});
  }
  // Stable, so equal scores keep the order card, processor, memory.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const UsageFinding& a, const UsageFinding& b) { return a.score > b.score; });
  return findings;
}

// Needs at least one finding, since it reads the front unchecked; app_items filters out empty
// lists. The sentence names the two strongest findings, while the level takes a third one into
// account too.
Json app_item(const AppUsage& app, const std::vector<UsageFinding>& findings) {
  const KindWording wording = kind_wording(app.kind);
  const bool any_red =
      std::any_of(findings.begin(), findings.end(), [](const auto& f) { return f.level == "red"; });
  // Heavy card use is expected of a streaming app, so when that is its strongest finding the item
  // stays yellow, even if another finding is red. The test relies on the short text's wording:
  // "12% GPU" passes, "grabando video" does not.
  const bool stream_gpu = app.kind == "stream" && findings.front().short_text.ends_with("GPU");
  const std::string label = wording.label.empty() ? "" : fmt::format(" ({})", wording.label);
  // The program's own window is a browser too, but its processes are told apart as VQ Control's and
  // never counted here, so the advice is the kind's alone.
  std::string advice(wording.advice);
  return Json{{"level", any_red && !stream_gpu ? "red" : "yellow"},
              {"app", app.name},
              {"score", findings.front().score},
              {"short", fmt::format("{} · {}", app.name, findings.front().short_text)},
              {"text", findings.size() > 1
                           ? fmt::format("{}{} {} y {} mientras juegas.", app.name, label, findings[0].text,
                                         findings[1].text)
                           : fmt::format("{}{} {} mientras juegas.", app.name, label, findings[0].text)},
              {"advice", std::move(advice)}};
}

// Judges each background app on its summed usage. Suite apps are not looked at here; they get
// their own rows from suite_rows.
std::vector<Json> app_items(const AppContext& context, const Thresholds& limits, double ram_pct) {
  std::vector<Json> items;
  for (const AppUsage& app : context.background) {
    const std::vector<UsageFinding> findings = app_findings(app, limits, ram_pct);
    if (!findings.empty()) items.push_back(app_item(app, findings));
  }
  // Red items come first whatever their score, so a red app scoring 7 precedes a yellow one
  // scoring 12. Sorting has to happen before the cut below, or a red app late in the list could be
  // dropped.
  std::stable_sort(items.begin(), items.end(), [](const Json& a, const Json& b) {
    const bool a_red = a["level"] == "red";
    const bool b_red = b["level"] == "red";
    if (a_red != b_red) return a_red;
    return a["score"].get<double>() > b["score"].get<double>();
  });
  if (items.size() > kMaxAppItems) items.resize(kMaxAppItems);
  return items;
}

// Always red and without a "score" member. These items therefore must not go through the sort in
// app_items, which reads that member from every item.
Json system_item(std::string_view app, std::string short_text, std::string text, std::string_view advice) {
  return Json{{"level", "red"},
              {"app", app},
              {"short", std::move(short_text)},
              {"text", std::move(text)},
              {"advice", advice}};
}

// Checks the machine as a whole, in a fixed order: video memory, RAM, processor temperature, then
// the card's clock limits. Each check adds at most one item.
std::vector<Json> system_items(const Json& snapshot) {
  std::vector<Json> items;
  const double vram_total = number_at(snapshot, "gpu", "vram_total");
  // The total is tested first because a missing one reads as 0 and would be divided by. With 7.7
  // of 8 used the share is 0.9625, which counts as full.
  if (vram_total > 0 && number_at(snapshot, "gpu", "vram_used") / vram_total >= kVramFullShare) {
    items.push_back(system_item("VRAM", "VRAM llena",
                                "La memoria de la tarjeta gráfica está llena: puede haber tirones al girar o "
                                "al entrar a zonas nuevas.",
                                "Baja la calidad de texturas o cierra apps que usen la GPU."));
  }
  const double ram_pct = number_at(snapshot, "ram", "pct");
  if (ram_pct >= kMemoryCriticalPct) {
    items.push_back(system_item(
        "RAM", fmt::format("RAM al {:.0f}%", ram_pct),
        fmt::format("La RAM del sistema está al {:.0f}%: Windows empieza a usar el disco y aparecen tirones.",
                    ram_pct),
        "Cierra programas que no uses mientras juegas."));
  }
  const double cpu_temp = number_at(snapshot, "cpu", "temp");
  if (cpu_temp >= kCpuHotC) {
    items.push_back(system_item(
        "CPU", fmt::format("CPU {:.0f} °C", cpu_temp),
        fmt::format("El procesador llegó a {:.0f} °C: puede estar bajando su velocidad para protegerse.",
                    cpu_temp),
        "Revisa el disipador, la pasta térmica y el flujo de aire."));
  }
  // The pointer is null when the snapshot carries no such member; that gives no labels and so no
  // item.
  const Json* throttle = base::json_member(base::json_member(snapshot, "gpu"), "throttle");
  const std::vector<std::string> labels =
      throttle ? red_throttle_labels(*throttle) : std::vector<std::string>{};
  if (!labels.empty()) {
    std::string joined;
    for (const std::string& label : labels) joined += (joined.empty() ? "" : ", ") + label;
    items.push_back(system_item("GPU", "GPU frenada",
                                fmt::format("La tarjeta gráfica está bajando su velocidad: {}.", joined),
                                "Revisa temperaturas y que la fuente de poder alimente bien la tarjeta."));
  }
  return items;
}

struct Limiter {
  bool active = false;
  // No frames will ever come: PresentMon is missing, or the game lets no frame counter run.
  bool no_presentmon = false;
  bool no_counter = false;
  // Empty while no verdict on the bottleneck exists yet, which summary words differently from a
  // known one.
  std::optional<std::string> who;
  // May be known without its source; summary has a wording for each case.
  std::optional<double> cap_fps;
  std::optional<std::string> cap_src;
};

// Gathers the snapshot fields that summary and the thresholds need, so that neither has to search
// the JSON again.
Limiter read_limiter(const Json& snapshot) {
  Limiter limiter;
  const Json* fps = base::json_member(snapshot, "fps");
  limiter.active = base::json_bool(base::json_member(fps, "active")) == true;
  // Compared with false on purpose: a snapshot without this flag leaves no_presentmon false, and
  // the summary does not claim that PresentMon is missing.
  limiter.no_presentmon = base::json_bool(base::json_member(fps, "presentmon")) == false;
  limiter.no_counter =
      base::json_bool(base::json_member(base::json_member(snapshot, "game"), "no_fps")) == true;
  const Json* bottleneck = base::json_member(fps, "bottleneck");
  if (const auto who = base::json_text(base::json_member(bottleneck, "who"))) limiter.who = std::string(*who);
  limiter.cap_fps = base::json_double(base::json_member(bottleneck, "cap_fps"));
  if (const auto src = base::json_text(base::json_member(bottleneck, "cap_src")))
    limiter.cap_src = std::string(*src);
  return limiter;
}

Json summary_line(std::string_view level, std::string text) {
  return Json{{"level", level}, {"text", std::move(text)}};
}

// The order of the tests matters. The reasons why no frames can be counted come before the plain
// wait for frames, and `who` is looked at only once the counter is active. bg_cpu is used only
// when the processor is the limit.
Json summary(const Limiter& limiter, double bg_cpu) {
  if (!limiter.active && limiter.no_counter) {
    return summary_line("gray",
                        "Este juego no deja medir sus FPS: aquí se siguen el procesador, la tarjeta gráfica "
                        "y la red.");
  }
  if (!limiter.active && limiter.no_presentmon) {
    return summary_line(
        "gray",
        "Sin PresentMon no se miden los FPS: aquí se siguen el procesador, la tarjeta gráfica "
        "y la red.");
  }
  if (!limiter.active) return summary_line("gray", "Esperando a que el juego dibuje cuadros.");
  if (!limiter.who) return summary_line("gray", "Midiendo…");
  const std::string& who = *limiter.who;
  if (who == "gpu") {
    return summary_line("green", "Cuello de botella: la tarjeta gráfica (lo ideal: da todo lo que puede).");
  }
  if (who == "cap") {
    if (limiter.cap_fps && limiter.cap_src) {
      return summary_line("green",
                          fmt::format("Tus FPS están topados a {:.0f} por {}. No es que el procesador "
                                      "limite: es una configuración. Ni el CPU ni la GPU van al máximo.",
                                      *limiter.cap_fps, *limiter.cap_src));
    }
    // Reached with a cap whose source is unknown. A cap of 0 goes on to the general sentence, so
    // that no "~0" is shown.
    if (limiter.cap_fps && *limiter.cap_fps != 0) {
      return summary_line("green",
                          fmt::format("Tus FPS están fijos en ~{:.0f}: parece un tope de FPS (del juego, "
                                      "del driver o de otra app como RTSS). No es que el procesador limite.",
                                      *limiter.cap_fps));
    }
    return summary_line("green", "Tu límite de FPS manda: ni el procesador ni la tarjeta van al máximo.");
  }
  if (who == "mixed") {
    return summary_line("yellow", "Procesador y tarjeta gráfica van parejos: a ratos la GPU espera al CPU.");
  }
  if (who == "cpu") {
    std::string text =
        "Cuello de botella: el procesador. La tarjeta gráfica espera; bajar gráficos casi no sube FPS.";
    // Other programs are mentioned only when the processor limits and they take at least 8%
    // together; elsewhere their share would not explain the frame rate.
    if (bg_cpu >= kBusyOthersCpuPct) text += fmt::format(" Otros programas usan {:.0f}% del CPU.", bg_cpu);
    return summary_line("yellow", std::move(text));
  }
  if (who == "load") return summary_line("gray", "Pantalla de carga o menú.");
  // A value of `who` not handled above reads as still measuring.
  return summary_line("gray", "Midiendo…");
}

}  // namespace

// Anything but an array gives an empty list. A row without a level is skipped, but a red row
// without a label still adds an empty string, so the list being non-empty means that a red limit
// exists.
std::vector<std::string> red_throttle_labels(const Json& throttle) {
  std::vector<std::string> labels;
  if (!throttle.is_array()) return labels;
  for (const Json& row : throttle) {
    if (base::json_text(base::json_member(row, "level")) != "red") continue;
    labels.push_back(base::to_lower_utf8(base::json_text(base::json_member(row, "label")).value_or("")));
  }
  return labels;
}

Json suite_rows(const std::vector<AppUsage>& suite) {
  Json rows = Json::array();
  for (const AppUsage& app : suite) {
    // The program does not list itself among its sibling apps.
    if (app.name == "VQ Control") continue;
    std::string usage;
    // Usage is left out when both shares are under 1. If either reaches 1 the CPU share is printed
    // too, so 0.4% CPU with 3% GPU reads " (0% CPU, 3% GPU)".
    if (app.cpu >= 1 || app.gpu >= 1) {
      usage =
          fmt::format(" ({:.0f}% CPU{})", app.cpu, app.gpu >= 1 ? fmt::format(", {:.0f}% GPU", app.gpu) : "");
    }
    rows.push_back(Json{{"level", "green"},
                        {"app", app.name},
                        {"short", fmt::format("{} activo", app.name)},
                        {"text", fmt::format("{} activo · parte de la Suite VQ{}.", app.name, usage)}});
  }
  return rows;
}

Json live_diagnosis(const Json& snapshot, const Json& processes, const Json& gpu_processes,
                    const std::optional<std::string>& game_exe,
                    const std::map<std::uint32_t, std::string>& own_pids) {
  const Limiter limiter = read_limiter(snapshot);
  // `who` counts only while frames are being measured; an absent `who` equals none of these names,
  // and both flags stay false.
  const bool gpu_bound = limiter.active && limiter.who == "gpu";
  // "mixed" tightens only the processor's limits: an app is then yellow from 3% CPU, but still
  // from 6% GPU.
  const bool cpu_bound = limiter.active && (limiter.who == "cpu" || limiter.who == "mixed");

  AppContext context;
  // The game's name and the own processes have to be in the context before add_process_usage runs,
  // since classify_process works from that context.
  context.game_exe_lower = game_exe ? base::to_lower_utf8(*game_exe) : std::string();
  context.suite_processes = own_pids;
  add_process_usage(context, processes, gpu_processes);

  std::vector<Json> items = system_items(snapshot);
  // Appended after the system items and not sorted with them. The cut to four applies to apps
  // alone, so up to four system items can precede four apps.
  for (Json& item :
       app_items(context, thresholds_for(gpu_bound, cpu_bound), number_at(snapshot, "ram", "pct"))) {
    items.push_back(std::move(item));
  }
  // Sums all background apps, including those under the thresholds and those dropped by the cut,
  // so it can exceed what the listed items add up to.
  double bg_cpu = 0;
  for (const AppUsage& app : context.background) bg_cpu += app.cpu;

  Json summary_object = summary(limiter, bg_cpu);
  std::string worst;
  // Any finding decides the level by itself: red if one is red, else yellow. Without findings the
  // summary's level is used, with "gray" turned into "green", since gray only says that there is
  // nothing to judge.
  if (!items.empty()) {
    worst = std::any_of(items.begin(), items.end(), [](const Json& item) { return item["level"] == "red"; })
                ? "red"
                : "yellow";
  } else {
    const std::string level = summary_object["level"].get<std::string>();
    worst = level == "gray" ? "green" : level;
  }
  Json item_array = Json::array();
  for (Json& item : items) item_array.push_back(std::move(item));
  // "clean" has to stay ahead of "items": the entries are evaluated in order, and the array is
  // moved away by the next one. bg_cpu is rounded to one decimal, so 12.34 becomes 12.3.
  return Json{{"summary", std::move(summary_object)}, {"clean", item_array.empty()},
              {"items", std::move(item_array)},       {"worst", std::move(worst)},
              {"suite", suite_rows(context.suite)},   {"bg_cpu", base::round_half_away(bg_cpu * 10) / 10}};
}

}  // namespace vq::verdict
