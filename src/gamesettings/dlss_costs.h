// What DLSS costs the GPU per frame, by preset and output size, from measurements of ten reference
// cards; other cards are placed by model or by score.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vq::gamesettings {

// GPU ms per frame at 1920x1080, 2560x1440 and 3840x2160.
using PresetCosts = std::array<double, 3>;

struct GpuPresetCosts {
  std::string_view model;
  double vram_gb = 0.0;
  unsigned generation = 0;
  PresetCosts ef;
  PresetCosts k;
  PresetCosts l;
  PresetCosts m;
};

inline constexpr std::array<GpuPresetCosts, 10> kGpuPresetCostTable{{
    {"rtx 2080 ti", 11, 20, {0.41, 0.62, 1.3}, {1.16, 1.8, 3.5}, {3.51, 5.45, 10.6}, {1.95, 3.41, 7.51}},
    {"rtx 3060", 12, 30, {0.6, 0.98, 2.08}, {1.45, 2.39, 5.05}, {3.96, 6.53, 13.81}, {2.81, 5.05, 11.1}},
    {"rtx 3070", 8, 30, {0.43, 0.68, 1.4}, {0.93, 1.53, 3.17}, {2.43, 4.01, 8.3}, {1.74, 3.03, 6.56}},
    {"rtx 3080 ti", 12, 30, {0.3, 0.44, 0.87}, {0.65, 1.02, 2.06}, {1.67, 2.63, 5.32}, {1.19, 2.04, 4.35}},
    {"rtx 4070 ti", 12, 40, {0.26, 0.45, 1.02}, {0.56, 0.91, 1.97}, {0.9, 1.46, 3.18}, {0.68, 1.18, 2.74}},
    {"rtx 4080", 16, 40, {0.2, 0.33, 0.75}, {0.47, 0.71, 1.49}, {0.79, 1.19, 2.51}, {0.54, 0.92, 2.08}},
    {"rtx 4090", 24, 40, {0.17, 0.25, 0.53}, {0.38, 0.54, 1.06}, {0.59, 0.85, 1.67}, {0.41, 0.64, 1.39}},
    {"rtx 5070", 12, 50, {0.27, 0.43, 0.93}, {0.64, 1.02, 2.11}, {1.17, 1.87, 3.87}, {0.75, 1.33, 2.98}},
    {"rtx 5080", 16, 50, {0.2, 0.3, 0.62}, {0.46, 0.68, 1.31}, {0.78, 1.16, 2.24}, {0.49, 0.8, 1.74}},
    {"rtx 5090", 32, 50, {0.15, 0.22, 0.4}, {0.36, 0.49, 0.87}, {0.56, 0.77, 1.37}, {0.35, 0.51, 1.05}},
}};

// The two digits after "rtx" of a four-digit model number; 50 for anything else.
unsigned rtx_generation(std::string_view gpu_name);
// The lower-cased name holds the row's model number, and not as its "ti" or "super" variant.
bool gpu_row_matches(std::string_view lower_name, const GpuPresetCosts& row);
double preset_gpu_cost(char letter, std::string_view gpu_name, std::optional<double> gpu_score,
                       double pixels);

}  // namespace vq::gamesettings
