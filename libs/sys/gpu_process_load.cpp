#include "sys/gpu_process_load.h"

#include <algorithm>
#include <array>

#include "sys/gpu_instance_names.h"

namespace vq::sys {
namespace {

using base::Json;

constexpr double kFullLoad = 100.0;
constexpr double kBytesPerMiB = 1048576.0;
constexpr double kEngineScoreWeight = 10.0;
constexpr std::string_view kNoEngine = "—";

struct EngineLabel {
  std::string_view type;
  std::string_view label;
};
constexpr std::array kEngineLabels{
    EngineLabel{"3d", "3D"},
    EngineLabel{"graphics", "3D"},
    EngineLabel{"copy", "Copia"},
    EngineLabel{"compute", "Cómputo"},
    EngineLabel{"overlay", "Superposición"},
    EngineLabel{"security", "Seguridad"},
    EngineLabel{"videoencode", "Codificación de video"},
    EngineLabel{"videodecode", "Decodificación de video"},
    EngineLabel{"videoprocessing", "Procesamiento de video"},
};

struct ProcessTotals {
  std::map<std::string, double> by_engine_type;
  std::optional<double> dedicated;  // bytes
};

struct Busiest {
  std::optional<std::string> engine_type;
  double value = 0;
};

const InstanceTable& table_of(const CounterArrays& arrays, const std::string& label) {
  static const InstanceTable kEmpty;
  const auto it = arrays.find(label);
  return it == arrays.end() ? kEmpty : it->second;
}

std::map<std::uint32_t, ProcessTotals> process_totals(const CounterArrays& arrays, AdapterScores& scores) {
  std::map<std::uint32_t, ProcessTotals> processes;
  for (const auto& [name, value] : table_of(arrays, "eng")) {
    if (!(value > 0)) continue;
    const std::optional<std::uint32_t> pid = instance_number(name, "pid_");
    if (!pid) continue;
    if (const std::optional<std::string> type = instance_engine_type(name)) {
      processes[*pid].by_engine_type[*type] += value;
    }
    if (const std::optional<std::string> key = instance_luid(name))
      scores[*pid][*key] += kEngineScoreWeight * value;
  }
  for (const auto& [name, value] : table_of(arrays, "mem")) {
    const std::optional<std::uint32_t> pid = instance_number(name, "pid_");
    if (!pid) continue;
    std::optional<double>& dedicated = processes[*pid].dedicated;
    dedicated = dedicated.value_or(0.0) + value;
    if (value > 0) {
      if (const std::optional<std::string> key = instance_luid(name))
        scores[*pid][*key] += value / kBytesPerMiB;
    }
  }
  return processes;
}

Busiest busiest_counter_engine(const ProcessTotals& totals) {
  Busiest busiest;
  for (const auto& [type, total] : totals.by_engine_type) {
    if (!busiest.engine_type || total > busiest.value) busiest = Busiest{type, total};
  }
  return busiest;
}

Busiest busiest_nvml_engine(const NvmlProcessLoad& load) {
  const double leading = std::max(load.graphics, load.encoder);
  std::string type = "3d";
  if (load.decoder > leading) {
    type = "videodecode";
  } else if (load.encoder > load.graphics) {
    type = "videoencode";
  }
  return Busiest{type, std::max({load.graphics, load.encoder, load.decoder})};
}

Busiest busiest_engine(const ProcessTotals* totals, const NvmlProcessLoad* nvml) {
  const bool has_counters = totals != nullptr && !totals->by_engine_type.empty();
  if (nvml != nullptr) {
    const Busiest from_nvml = busiest_nvml_engine(*nvml);
    if (from_nvml.value > 0) return from_nvml;
    if (has_counters) return busiest_counter_engine(*totals);
    return Busiest{from_nvml.engine_type, 0.0};
  }
  if (has_counters) return busiest_counter_engine(*totals);
  return Busiest{};
}

}  // namespace

std::string engine_label(std::string_view engine_type) {
  for (const EngineLabel& entry : kEngineLabels) {
    if (entry.type == engine_type) return std::string(entry.label);
  }
  return std::string(engine_type);
}

std::vector<GpuProcessRow> gpu_process_rows(const CounterArrays& arrays, const NvmlProcessLoads& nvml,
                                            const ProcessNames& names, AdapterScores& scores) {
  scores.clear();
  std::map<std::uint32_t, ProcessTotals> processes = process_totals(arrays, scores);
  for (const auto& [pid, load] : nvml) processes.try_emplace(pid);

  std::vector<GpuProcessRow> rows;
  for (const auto& [pid, totals] : processes) {
    const auto name = names.find(pid);
    if (name == names.end()) continue;
    const auto nvml_entry = nvml.find(pid);
    const Busiest busiest = busiest_engine(&totals, nvml_entry == nvml.end() ? nullptr : &nvml_entry->second);
    GpuProcessRow row;
    row.name = name->second;
    row.engine = busiest.engine_type ? engine_label(*busiest.engine_type) : std::string(kNoEngine);
    row.gpu = std::min(busiest.value, kFullLoad);
    row.vram_mb = totals.dedicated.value_or(0.0) / kBytesPerMiB;
    row.pid = pid;
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const GpuProcessRow& a, const GpuProcessRow& b) {
    if (a.gpu != b.gpu) return a.gpu > b.gpu;
    return a.vram_mb > b.vram_mb;
  });
  if (rows.size() > kMaxGpuProcessRows) rows.resize(kMaxGpuProcessRows);
  return rows;
}

std::vector<GpuProcessRow> gpu_sample_processes(GpuProcessSampler& sampler, const NvmlProcessLoads& nvml,
                                                const ProcessNames& names) {
  AdapterScores scores;
  std::vector<GpuProcessRow> rows = gpu_process_rows(pdh_collect_arrays(sampler.query), nvml, names, scores);
  sampler.adapter_scores = std::move(scores);
  return rows;
}

std::optional<std::string> gpu_adapter_of_pid(const GpuProcessSampler& sampler, std::uint32_t pid) {
  return gpu_adapter_of_pid(sampler.adapter_scores, pid);
}

std::optional<std::string> gpu_adapter_of_pid(const AdapterScores& scores, std::uint32_t pid) {
  const auto process = scores.find(pid);
  if (process == scores.end() || process->second.empty()) return std::nullopt;
  const auto best = std::max_element(process->second.begin(), process->second.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  return best->first;
}

Json gpu_process_json(const GpuProcessRow& row) {
  Json out = Json::object();
  out["pid"] = row.pid;
  out["name"] = row.name;
  out["gpu"] = base::json_number(row.gpu);
  out["engine"] = row.engine;
  out["vram_mb"] = base::json_number(row.vram_mb);
  return out;
}

}  // namespace vq::sys
