#include "gamesettings/dlss_costs.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/unicode.h"
#include "ratings/model_scores.h"

namespace vq::gamesettings {
namespace {

constexpr double kPixels1080 = 2073600.0;
constexpr double kPixels1440 = 3686400.0;
constexpr double kPixels1080To1440 = kPixels1440 - kPixels1080;
constexpr double kPixels1440To2160 = 8294400.0 - kPixels1440;
constexpr double kMinScale = 0.4;
constexpr double kMaxScale = 3.0;
// J sits between the CNN presets and K, closer to the CNN ones.
constexpr double kJTowardK = 0.3;

std::vector<const GpuPresetCosts*> candidate_rows(unsigned generation) {
  const unsigned wanted = generation < 21 ? 20 : (generation == 30 || generation == 40) ? generation : 50;
  std::vector<const GpuPresetCosts*> rows;
  for (const GpuPresetCosts& row : kGpuPresetCostTable)
    if (row.generation == wanted) rows.push_back(&row);
  return rows;
}

struct PlacedRow {
  const GpuPresetCosts* row = nullptr;
  double scale = 1.0;
};

PlacedRow place_gpu(std::string_view gpu_name, std::optional<double> gpu_score) {
  const std::vector<const GpuPresetCosts*> rows = candidate_rows(rtx_generation(gpu_name));
  const std::string name = base::ascii_lower(gpu_name);
  const GpuPresetCosts* best = nullptr;
  for (const GpuPresetCosts* row : rows)
    if (gpu_row_matches(name, *row) && (!best || row->model.size() >= best->model.size())) best = row;
  if (best) return {best, 1.0};

  if (gpu_score && *gpu_score > 0.0) {
    const GpuPresetCosts* nearest = nullptr;
    double nearest_score = 0.0;
    for (const GpuPresetCosts* row : rows) {
      const auto score = ratings::model_score(ratings::ScoreTable::gpu, row->model, {true, row->vram_gb});
      if (!score) continue;
      if (!nearest || std::abs(*score - *gpu_score) < std::abs(nearest_score - *gpu_score)) {
        nearest = row;
        nearest_score = *score;
      }
    }
    if (nearest) return {nearest, std::clamp(nearest_score / *gpu_score, kMinScale, kMaxScale)};
  }
  return {rows[rows.size() / 2], 1.0};
}

PresetCosts group_costs(char letter, const GpuPresetCosts& row) {
  switch (letter) {
    case 'E':
    case 'F':
      return row.ef;
    case 'K':
      return row.k;
    case 'L':
      return row.l;
    case 'J': {
      PresetCosts j{};
      for (std::size_t i = 0; i < j.size(); ++i) j[i] = row.ef[i] + kJTowardK * (row.k[i] - row.ef[i]);
      return j;
    }
    default:
      return row.m;
  }
}

double cost_at(const PresetCosts& q, double pixels) {
  if (pixels <= kPixels1440)
    return std::max(q[0] + (q[1] - q[0]) * (pixels - kPixels1080) / kPixels1080To1440,
                    0.8 * q[0] * pixels / kPixels1080);
  return q[1] + (q[2] - q[1]) * (pixels - kPixels1440) / kPixels1440To2160;
}

}  // namespace

unsigned rtx_generation(std::string_view gpu_name) {
  constexpr unsigned kDefault = 50;
  const std::string name = base::ascii_lower(gpu_name);
  const std::size_t at = name.find("rtx");
  if (at == std::string::npos) return kDefault;
  std::size_t i = at + 3;
  while (i < name.size() && std::isspace(static_cast<unsigned char>(name[i]))) ++i;
  std::size_t digits = 0;
  while (i + digits < name.size() && name[i + digits] >= '0' && name[i + digits] <= '9') ++digits;
  if (digits != 4) return kDefault;
  return static_cast<unsigned>((name[i] - '0') * 10 + (name[i + 1] - '0'));
}

bool gpu_row_matches(std::string_view lower_name, const GpuPresetCosts& row) {
  const std::string model(row.model.substr(4));
  return lower_name.find(model) != std::string_view::npos &&
         lower_name.find(model + " ti") == std::string_view::npos &&
         lower_name.find(model + " super") == std::string_view::npos;
}

double preset_gpu_cost(char letter, std::string_view gpu_name, std::optional<double> gpu_score,
                       double pixels) {
  const PlacedRow placed = place_gpu(gpu_name, gpu_score);
  return cost_at(group_costs(letter, *placed.row), pixels) * placed.scale;
}

}  // namespace vq::gamesettings
