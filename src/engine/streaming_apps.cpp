// Streaming and recording applications grouped from the process rows, with their processor, memory
// and graphics use and whether they encode video on the graphics card.
#include "base/json_lookup.h"
#include "base/unicode.h"
#include "engine/snapshot_blocks.h"

namespace vq::engine {
namespace {

// The graphics engine name that marks video encoding, as the GPU rows give it.
constexpr std::string_view kEncodeEngine = "codificación";

double number_or_zero(const base::Json& row, std::string_view key) {
  const base::Json* value = base::json_member(row, key);
  return value && value->is_number() ? value->get<double>() : 0;
}

std::string text_of(const base::Json& row, std::string_view key) {
  return std::string(base::json_text(base::json_member(row, key)).value_or(""));
}

base::Json* group_of(base::Json& groups, const std::string& app) {
  for (base::Json& group : groups) {
    if (group["app"] == app) return &group;
  }
  return nullptr;
}

}  // namespace

base::Json group_streaming_apps(const base::Json& cpu_rows, const base::Json& gpu_rows,
                                const AppNamer& display_name) {
  base::Json groups = base::Json::array();
  // Sums are kept apart from the rows so that the JSON holds them once, when they are final.
  std::vector<std::pair<double, double>> sums;
  for (const base::Json& row : cpu_rows) {
    const std::string exe = text_of(row, "name");
    const std::optional<std::string> app = display_name(exe);
    if (!app) continue;
    std::size_t index = 0;
    while (index < groups.size() && groups[index]["app"] != *app) ++index;
    if (index == groups.size()) {
      groups.push_back(base::Json{{"app", *app},
                                  {"exe", exe},
                                  {"cpu", 0},
                                  {"ram_mb", 0},
                                  {"gpu", 0},
                                  {"engine", nullptr},
                                  {"encoding", false}});
      sums.emplace_back(0, 0);
    }
    sums[index].first += number_or_zero(row, "cpu");
    sums[index].second += number_or_zero(row, "ram_mb");
  }
  for (std::size_t i = 0; i < groups.size(); ++i) {
    groups[i]["cpu"] = base::json_number(sums[i].first);
    groups[i]["ram_mb"] = base::json_number(sums[i].second);
  }
  if (groups.empty()) return groups;

  for (const base::Json& row : gpu_rows) {
    const std::optional<std::string> app = display_name(text_of(row, "name"));
    if (!app) continue;
    base::Json* group = group_of(groups, *app);
    if (!group) continue;
    const double gpu = number_or_zero(row, "gpu");
    if (gpu > number_or_zero(*group, "gpu")) {
      (*group)["gpu"] = base::json_number(gpu);
      const base::Json* engine = base::json_member(row, "engine");
      (*group)["engine"] = engine ? *engine : base::Json();
    }
    if (base::to_lower_utf8(text_of(row, "engine")).find(kEncodeEngine) != std::string::npos) {
      (*group)["encoding"] = true;
    }
  }
  return groups;
}

}  // namespace vq::engine
