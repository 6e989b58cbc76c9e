/*
 * Turns a capture's sensor summary into red and yellow findings or short good remarks. The
 * temperature and memory rule reads peaks and hands them to one helper per topic, while the
 * network rule judges average ping and jitter but the worst packet loss. The helpers share no
 * state except the lists they append to, so the order of the calls is the order of the findings. A
 * sensor without a number travels as an empty optional and gives no finding of its own.
 */
#include "verdict/thermal_memory_network_findings.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "verdict/finding.h"
#include "verdict/verdict_text.h"

namespace vq::verdict {
namespace {

constexpr std::string_view kTemperatureArea = "Temperatura";
constexpr std::string_view kMemoryArea = "Memoria";

constexpr double kCpuHotC = 95;
constexpr double kCpuWarmC = 88;
constexpr double kHotspotWarmC = 100;
constexpr double kHotspotHotC = 105;
constexpr double kGpuWarmC = 87;
constexpr double kGpuHotC = 90;
// A share of the card's total, unlike the RAM limit below, which is already a percentage. With 12
// GB the finding starts at 11.28 GB.
constexpr double kVramFullShare = 0.94;
constexpr double kRamFullPct = 90;

// The network limits must be exceeded, not just reached: a loss of exactly 1 % or a ping of
// exactly 80 ms is no problem.
constexpr double kLossPct = 1;
constexpr double kRedLossPct = 3;
constexpr double kJitterMs = 6;
constexpr double kPingMs = 80;
constexpr double kRedPingMs = 120;

// Searched for inside the text of the capture's events, so it has to match their wording and
// capitals exactly.
constexpr std::string_view kGpuLimitingEvent = "GPU limitando";

std::optional<double> peak(const base::Json& sensor_stats, std::string_view sensor) {
  return summary_number(sensor_stats, sensor, "max");
}

// A missing value is below every floor. A true result therefore also proves that the optional
// holds a number, which the callers rely on when they dereference it.
bool at_least(std::optional<double> value, double floor) { return value && *value >= floor; }

void cpu_temperature(VerdictLists& lists, std::optional<double> cpu_t) {
  if (at_least(cpu_t, kCpuHotC)) {
    push_finding(lists.findings, "red", kTemperatureArea, fmt::format("CPU a {} °C", fixed(*cpu_t, 0)),
                 "A esa temperatura el procesador baja su velocidad.",
                 {"Enfriamiento insuficiente o pasta térmica seca."},
                 {"Revisa el disipador y los ventiladores; mejora el flujo de aire del gabinete."}, true);
  } else if (at_least(cpu_t, kCpuWarmC)) {
    push_finding(lists.findings, "yellow", kTemperatureArea, fmt::format("CPU a {} °C", fixed(*cpu_t, 0)),
                 "Cerca del límite; en partidas largas puede bajar su velocidad.", {},
                 {"Revisa el enfriamiento del CPU."}, false);
  }
}

void gpu_temperature(VerdictLists& lists, std::optional<double> cpu_t, std::optional<double> gpu_core_t,
                     std::optional<double> hotspot_t) {
  // The hot spot is judged first, and the core's own warm limit counts only when the hot spot is
  // missing or below 100. Hot spot 101 with core 80 is yellow, hot spot 101 with core 91 is red,
  // and core 88 without a hot spot is yellow.
  std::optional<std::string_view> level;
  if (at_least(hotspot_t, kHotspotWarmC))
    level = at_least(hotspot_t, kHotspotHotC) || at_least(gpu_core_t, kGpuHotC) ? "red" : "yellow";
  else if (at_least(gpu_core_t, kGpuWarmC))
    level = at_least(gpu_core_t, kGpuHotC) ? "red" : "yellow";
  if (level) {
    push_finding(lists.findings, *level, kTemperatureArea,
                 fmt::format("GPU caliente ({} °C, hot spot {} °C)", fixed_or_dash(gpu_core_t, 0),
                             fixed_or_dash(hotspot_t, 0)),
                 "La tarjeta puede reducir su reloj para protegerse.",
                 {"Polvo, ventiladores lentos o gabinete sin flujo de aire."},
                 {"Limpia la tarjeta, sube la curva de ventiladores o mejora el flujo del gabinete."}, true);
  } else if (cpu_t && gpu_core_t && *cpu_t < kCpuWarmC) {
    lists.good.push_back(fmt::format("Temperaturas bien: CPU {} °C y GPU {} °C como máximo.",
                                     fixed(*cpu_t, 0), fixed(*gpu_core_t, 0)));
  }
}

void gpu_clock_limits(VerdictLists& lists, const std::vector<CaptureEvent>& events) {
  std::vector<std::string> texts;
  for (const CaptureEvent& event : events)
    if (event.text && event.text->find(kGpuLimitingEvent) != std::string::npos) texts.push_back(*event.text);
  if (texts.empty()) return;
  // unique drops only equal neighbours, so the texts are sorted first; an event repeated fifty
  // times is then quoted once.
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  push_finding(lists.findings, "yellow", kTemperatureArea, "La GPU limitó su reloj durante la captura",
               fmt::format("{}.", fmt::join(texts, "; ")),
               {"Límite de potencia, de voltaje o de temperatura de la tarjeta."},
               {"Revisa temperaturas y el modo de energía del panel de la GPU."}, true);
}

void graphics_memory(VerdictLists& lists, std::optional<double> vram_peak,
                     std::optional<double> vram_total_gb) {
  // A peak of 0 is taken as no reading; otherwise the card would be praised for free memory that
  // nobody measured.
  if (!vram_total_gb || !vram_peak || *vram_peak == 0) return;
  if (*vram_peak >= kVramFullShare * *vram_total_gb) {
    push_finding(lists.findings, "red", kMemoryArea,
                 fmt::format("VRAM casi llena ({} de {} GB)", fixed(*vram_peak, 1), fixed(*vram_total_gb, 0)),
                 "Cuando se llena, el juego mueve texturas a la RAM y aparecen tirones.", {},
                 {"Baja la calidad de texturas o el «Objetivo de uso de VRAM» (0.70–0.80)."}, true);
  } else {
    lists.good.push_back(
        fmt::format("VRAM con margen ({} de {} GB).", fixed(*vram_peak, 1), fixed(*vram_total_gb, 0)));
  }
}

void system_memory(VerdictLists& lists, std::optional<double> ram_peak) {
  // Unlike graphics memory, RAM below the limit leaves no good remark.
  if (!ram_peak || *ram_peak == 0 || *ram_peak < kRamFullPct) return;
  push_finding(lists.findings, "yellow", kMemoryArea,
               fmt::format("RAM del sistema al {} %", fixed(*ram_peak, 0)),
               "Windows empieza a usar el disco como memoria.", {},
               {"Cierra programas abiertos o amplía la RAM."}, true);
}

}  // namespace

void temp_memory_rule(VerdictLists& lists, const base::Json& sensor_stats,
                      const std::vector<CaptureEvent>& events, std::optional<double> vram_total_gb) {
  // Read once because two helpers need it: the processor's own finding and the joint good remark
  // in gpu_temperature.
  const auto cpu_t = peak(sensor_stats, "cpu_temp");
  cpu_temperature(lists, cpu_t);
  gpu_temperature(lists, cpu_t, peak(sensor_stats, "gpu_temp"), peak(sensor_stats, "gpu_hotspot"));
  gpu_clock_limits(lists, events);
  graphics_memory(lists, peak(sensor_stats, "vram_gb"), vram_total_gb);
  system_memory(lists, peak(sensor_stats, "ram_pct"));
}

void network_rule(VerdictLists& lists, const base::Json& sensor_stats) {
  const auto server = summary_number(sensor_stats, "srv_ping", "avg");
  const auto any_ping = summary_number(sensor_stats, "ping", "avg");
  if (!server && !any_ping) return;
  // The ping to the game server wins over the general one whenever it exists, even if it is the
  // lower of the two.
  const double ping = server ? *server : *any_ping;
  const auto jitter = summary_number(sensor_stats, "jitter", "avg");
  const auto loss = peak(sensor_stats, "loss");

  std::vector<std::string> problems;
  if (loss && *loss > kLossPct)
    problems.push_back(fmt::format("pérdida de paquetes de hasta {} %", fixed(*loss, 0)));
  if (jitter && *jitter > kJitterMs) problems.push_back(fmt::format("jitter de {} ms", fixed(*jitter, 0)));
  if (ping > kPingMs)
    problems.push_back(fmt::format("ping de {} ms{}", fixed(ping, 0), server ? " al servidor" : ""));

  if (problems.empty()) {
    std::string remark = fmt::format("Red estable: ping {} ms", fixed(ping, 0));
    if (jitter) remark += fmt::format(", jitter {} ms", fixed(*jitter, 1));
    lists.good.push_back(remark + ".");
    return;
  }
  // Jitter alone never makes the finding red: 20 ms of jitter with a ping of 40 stays yellow,
  // while a ping of 130 or a loss of 4 % is red.
  const bool red = (loss && *loss > kRedLossPct) || ping > kRedPingMs;
  push_finding(
      lists.findings, red ? "red" : "yellow", "Red",
      fmt::format("Conexión inestable: {}", fmt::join(problems, ", ")),
      "No afecta los FPS, pero se siente como saltos de jugadores (rubber banding), balas que no registran o "
      "retraso al disparar.",
      {"Wi-Fi, saturación de la red de casa (descargas, streaming) o un servidor lejano."},
      {"Usa cable Ethernet.", "Pausa descargas y transmisiones en otros equipos.",
       "Si el servidor está lejos, cambia la región de matchmaking (en Battle.net / Steam)."},
      true);
}

}  // namespace vq::verdict
