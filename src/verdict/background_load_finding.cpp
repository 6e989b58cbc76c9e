/*
 * Judges the load of other programs during a capture. background_rule takes the average and peak
 * of the sampled processor share, picks the heaviest programs and largest memory users from the
 * sensor records, and decides whether the processor was the limit. From that it adds either a good
 * point or a load finding, and a separate memory finding when RAM was nearly full. The returned
 * object carries the same figures whichever of these was added.
 */
#include "verdict/background_load_finding.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "base/json_lookup.h"
#include "base/rounding.h"
#include "ratings/fixed_decimals.h"
#include "verdict/finding.h"
#include "verdict/verdict_text.h"

namespace vq::verdict {
namespace {

using base::Json;

constexpr std::string_view kArea = "Segundo plano";

constexpr double kHeavyProgramPct = 0.5;
constexpr std::size_t kListedHeavyPrograms = 4;
constexpr std::size_t kNamedInFix = 2;
constexpr std::size_t kListedMemoryHogs = 3;
constexpr double kLightAveragePct = 6;
constexpr double kLightPeakPct = 20;
constexpr double kYellowAveragePct = 12;
constexpr double kCpuLimitedGpuBoundPct = 50;
constexpr double kFullRamAveragePct = 80;
// 1/1024, so 1536 MB is shown as 1.5 GB.
constexpr double kGbPerMb = 0.0009765625;

// JSON has no way to write NaN or infinity, so such a value becomes null.
Json one_decimal(double x) {
  if (!std::isfinite(x)) return nullptr;
  return ratings::round_to_decimals(x, 1);
}

// Expects records sorted with the highest load first. It keeps those at 0.5 % or more and stops at
// four; in an unsorted list a heavy program after the fourth match would be lost.
std::vector<BackgroundRecord> heavy_programs(const std::vector<BackgroundRecord>& records) {
  std::vector<BackgroundRecord> heavy;
  for (const BackgroundRecord& record : records) {
    if (heavy.size() == kListedHeavyPrograms) break;
    if (record.load >= kHeavyProgramPct) heavy.push_back(record);
  }
  return heavy;
}

Json background_object(double avg, double max, const std::vector<BackgroundRecord>& heavy,
                       const std::vector<std::pair<std::string, double>>& hogs, bool cpu_limited) {
  Json top = Json::array();
  for (const BackgroundRecord& record : heavy)
    top.push_back(Json::array({record.name, one_decimal(record.load)}));
  Json ram_top = Json::array();
  // Rounded half to even, to whole megabytes: 512.5 gives 512 and 513.5 gives 514.
  for (const auto& [name, mb] : hogs)
    ram_top.push_back(Json::array({name, static_cast<std::int64_t>(base::round_half_even(mb))}));
  return Json{{"avg", one_decimal(avg)},
              {"max", one_decimal(max)},
              {"top", std::move(top)},
              {"ram_top", std::move(ram_top)},
              {"cpu_limited", cpu_limited}};
}

void load_finding(VerdictLists& lists, double avg, double max, const std::vector<BackgroundRecord>& heavy,
                  bool cpu_limited, std::optional<double> gpu_bound_pct) {
  std::vector<std::string> listed;
  std::vector<std::string> named;
  // The detail text lists every heavy program with its load, while the advice names just the first
  // two, which are the heaviest because of the sort.
  for (const BackgroundRecord& record : heavy) {
    listed.push_back(fmt::format("{} ({} %)", record.name, fixed(record.load, 1)));
    if (named.size() < kNamedInFix) named.push_back(record.name);
  }
  std::string detail =
      fmt::format("En promedio {} % del procesador (picos de {} %) se fue a programas que no son el juego",
                  fixed(avg, 0), fixed(max, 0));
  if (!listed.empty()) detail += fmt::format(": {}", fmt::join(listed, ", "));
  detail += ".";
  // Without a measured share of GPU-bound frames neither side is known to have been the limit.
  if (cpu_limited)
    detail += " Como en esta captura el procesador era el límite, eso te quitó FPS y estabilidad.";
  else if (gpu_bound_pct)
    detail +=
        " La tarjeta gráfica era el límite, así que el impacto en FPS fue pequeño; sí puede causar tirones "
        "puntuales.";
  const std::string which =
      named.empty() ? std::string() : fmt::format(" (sobre todo {})", fmt::join(named, ", "));
  // Yellow from an average of 12 % on, or at any load when the processor was the limit. An average
  // of 3 % with a peak of 25 % still lands here, but stays gray if the graphics card was the limit
  // or the share is unknown.
  push_finding(
      lists.findings, avg >= kYellowAveragePct || cpu_limited ? "yellow" : "gray", kArea,
      fmt::format("Otros programas usaron {} % del CPU mientras jugabas", fixed(avg, 0)), std::move(detail),
      {"Programas abiertos o en segundo plano compitiendo por el procesador con VQ."},
      {fmt::format("Cierra lo que no uses al jugar{}.", which),
       "En Optimizar → Windows ligero, «Aplicar» en «Recomendado» quita apps al iniciar, telemetría y "
       "servicios que no usas, y «Pausar servicios mientras juegas» detiene Windows Update y el indexador "
       "durante la partida."},
      true);
}

void memory_finding(VerdictLists& lists, double ram_avg,
                    const std::vector<std::pair<std::string, double>>& hogs) {
  std::vector<std::string> listed;
  for (const auto& [name, mb] : hogs)
    listed.push_back(fmt::format("{} ({} GB)", name, fixed(mb * kGbPerMb, 1)));
  push_finding(
      lists.findings, "yellow", kArea, fmt::format("La RAM estuvo al {} % en promedio", fixed(ram_avg, 0)),
      fmt::format("Además de VQ, estos programas ocupaban memoria: {}.", fmt::join(listed, ", ")),
      {"Con la RAM casi llena Windows mueve memoria al disco y aparecen tirones."},
      {"Cierra los programas que más memoria usan antes de jugar (navegadores con muchas pestañas sobre "
       "todo)."},
      true);
}

}  // namespace

Json background_rule(VerdictLists& lists, const VerdictInputs& inputs, bool cap_explained,
                     std::optional<double> gpu_bound_pct) {
  const std::vector<double> values = sample_numbers(inputs.series.samples, &SensorSample::bg_cpu);
  // Leaving here keeps the division and max_element below from running on an empty list.
  if (values.empty()) return nullptr;
  const double avg = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
  const double max = *std::max_element(values.begin(), values.end());

  std::vector<BackgroundRecord> records = background_records(base::json_get_array(inputs.capture, "sensors"));
  // Has to precede heavy_programs, which relies on this order.
  sort_by_background_load(records);
  const std::vector<BackgroundRecord> heavy = heavy_programs(records);
  std::vector<std::pair<std::string, double>> hogs = background_memory_pairs(records);
  if (hogs.size() > kListedMemoryHogs) hogs.resize(kListedMemoryHogs);
  // Needs a measured share and no FPS cap that explains the frame rate. A share of 40 % counts as
  // limited by the processor; 40 % under an explaining cap, or a missing share, does not.
  const bool cpu_limited = !cap_explained && gpu_bound_pct && *gpu_bound_pct <= kCpuLimitedGpuBoundPct;

  // Both values must be low for the good point. An average of 5 % with a peak of 25 % goes to
  // load_finding, since short bursts can disturb play without raising the average much.
  if (avg < kLightAveragePct && max < kLightPeakPct)
    lists.good.push_back(fmt::format(
        "Poco uso en segundo plano: otros programas usaron {} % del CPU en promedio.", fixed(avg, 0)));
  else
    load_finding(lists, avg, max, heavy, cpu_limited, gpu_bound_pct);

  const auto ram_avg = summary_number(inputs.sensor_stats, "ram_pct", "avg");
  // The finding consists of program names, so a full RAM without any memory user to list adds
  // nothing.
  if (ram_avg && *ram_avg != 0 && *ram_avg >= kFullRamAveragePct && !hogs.empty())
    memory_finding(lists, *ram_avg, hogs);
  return background_object(avg, max, heavy, hogs, cpu_limited);
}

}  // namespace vq::verdict
