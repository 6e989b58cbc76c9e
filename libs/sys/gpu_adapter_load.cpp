#include "sys/gpu_adapter_load.h"

#include <algorithm>
#include <array>
#include <map>

#include "base/rounding.h"
#include "sys/gpu_instance_names.h"

namespace vq::sys {
namespace {

using base::Json;

constexpr double kFullLoad = 100.0;

// Per adapter key: engine-type totals and the dedicated memory total.
struct AdapterTotals {
  std::map<std::string, double> by_engine_type;
  std::optional<double> dedicated;
  double busiest() const {
    double best = 0;
    for (const auto& [type, total] : by_engine_type) best = std::max(best, total);
    return best;
  }
};

enum class EngineKind { none, three_d, encode, decode };

EngineKind kind_of(std::string_view type) {
  if (type == "3d" || type.starts_with("graphics")) return EngineKind::three_d;
  if (type.starts_with("videoencode")) return EngineKind::encode;
  if (type.starts_with("videodecode")) return EngineKind::decode;
  return EngineKind::none;
}

const InstanceTable& table_of(const CounterArrays& arrays, const std::string& label) {
  static const InstanceTable kEmpty;
  const auto it = arrays.find(label);
  return it == arrays.end() ? kEmpty : it->second;
}

std::map<std::string, AdapterTotals> adapter_totals(const CounterArrays& arrays) {
  std::map<std::string, AdapterTotals> adapters;
  for (const auto& [name, value] : table_of(arrays, "eng")) {
    if (!(value > 0)) continue;
    const std::optional<std::string> key = instance_luid(name);
    const std::optional<std::string> type = instance_engine_type(name);
    if (key && type) adapters[*key].by_engine_type[*type] += value;
  }
  for (const auto& [name, value] : table_of(arrays, "ded")) {
    if (const std::optional<std::string> key = instance_luid(name)) {
      std::optional<double>& dedicated = adapters[*key].dedicated;
      dedicated = dedicated.value_or(0.0) + value;
    }
  }
  return adapters;
}

const std::string& choose_adapter(const std::map<std::string, AdapterTotals>& adapters,
                                  const std::optional<std::string>& preferred_key) {
  if (preferred_key) {
    const auto preferred = adapters.find(*preferred_key);
    if (preferred != adapters.end()) return preferred->first;
  }
  auto best = adapters.begin();
  for (auto it = std::next(best); it != adapters.end(); ++it) {
    const double dedicated = it->second.dedicated.value_or(0.0);
    const double best_dedicated = best->second.dedicated.value_or(0.0);
    if (dedicated > best_dedicated ||
        (dedicated == best_dedicated && it->second.busiest() > best->second.busiest())) {
      best = it;
    }
  }
  return best->first;
}

// The engine an instance belongs to: "phys_N_eng_M", or its type when the numbers are missing.
std::string engine_name(std::string_view instance, const std::string& type) {
  const std::size_t phys_at = instance.find("phys_");
  if (phys_at == std::string_view::npos) return type;
  const std::optional<std::uint32_t> phys = instance_number(instance, "phys_");
  const std::optional<std::uint32_t> engine = instance_number(instance.substr(phys_at), "_eng_");
  if (!phys || !engine) return type;
  return fmt::format("phys_{}_eng_{}", *phys, *engine);
}

// The busiest single engine of each kind on the adapter, summed over the processes using it.
std::array<double, 4> busiest_by_kind(const CounterArrays& arrays, const std::string& adapter) {
  std::map<std::pair<std::string, std::string>, double> engines;
  for (const auto& [name, value] : table_of(arrays, "eng")) {
    if (!(value > 0)) continue;
    if (instance_luid(name) != adapter) continue;
    const std::optional<std::string> type = instance_engine_type(name);
    if (!type) continue;
    engines[{engine_name(name, *type), *type}] += value;
  }
  std::array<double, 4> by_kind{};
  for (const auto& [engine, total] : engines) {
    const auto kind = static_cast<std::size_t>(kind_of(engine.second));
    by_kind[kind] = std::max(by_kind[kind], total);
  }
  return by_kind;
}

Json percent(double value) {
  return base::json_number(base::round_half_away(std::min(value, kFullLoad) * 10.0) / 10.0);
}

}  // namespace

std::optional<Json> adapter_load(const CounterArrays& arrays,
                                 const std::optional<std::string>& preferred_key) {
  const std::map<std::string, AdapterTotals> adapters = adapter_totals(arrays);
  if (adapters.empty()) return std::nullopt;
  const std::string& chosen = choose_adapter(adapters, preferred_key);
  const AdapterTotals& totals = adapters.at(chosen);
  const std::array<double, 4> by_kind = busiest_by_kind(arrays, chosen);

  Json reading = Json::object();
  reading["util"] = percent(totals.busiest());
  reading["vram_used"] = totals.dedicated ? base::json_number(*totals.dedicated) : Json(nullptr);
  Json& engines = reading["eng"] = Json::object();
  engines["3d"] = percent(by_kind[static_cast<std::size_t>(EngineKind::three_d)]);
  engines["encode"] = percent(by_kind[static_cast<std::size_t>(EngineKind::encode)]);
  engines["decode"] = percent(by_kind[static_cast<std::size_t>(EngineKind::decode)]);
  return reading;
}

std::optional<Json> gpu_sample_adapters(GpuAdapterSampler& sampler) {
  return adapter_load(pdh_collect_arrays(sampler.query), sampler.preferred_key);
}

}  // namespace vq::sys
