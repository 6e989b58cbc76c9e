/*
 * Compares the average FPS of the user's captures with the model's estimate for the same PC and
 * settings, and derives a GPU and a CPU correction from the ratios. usable_fps filters the
 * captures, use_capture computes each ratio and files it under the part that set the pace, and the
 * medians become the calibration. calibrated_balance then feeds that into balance_request.
 */
#include "ratings/capture_calibration.h"

#include <string>
#include <vector>

#include "base/json_tree.h"
#include "base/rounding.h"
#include "base/saturate.h"
#include "ratings/balance.h"
#include "ratings/calibration.h"
#include "ratings/fps_model.h"
#include "ratings/model_scores.h"

namespace vq::ratings {
namespace {

using base::Json;

// Shorter captures hold too much loading and menu time to say what the PC reaches.
constexpr double kMinDurationS = 60;
// A capture this close to its FPS cap measured the cap, not the PC.
constexpr double kCapShare = 0.93;
// Limits for the capture's gpu_bound value; between them neither part clearly set the pace.
constexpr double kGpuBoundFrom = 65;
constexpr double kCpuBoundUpTo = 35;
// Trims the listed examples only; `n` and the medians cover each capture used.
constexpr std::size_t kKeptItems = 5;

const Json& member(const Json& object, const char* key) {
  static const Json null_value;
  if (!object.is_object()) return null_value;
  const auto found = object.find(key);
  return found == object.end() ? null_value : *found;
}

std::string text_or_empty(const Json& value) {
  return value.is_string() ? value.get<std::string>() : std::string{};
}

struct Models {
  std::string cpu_name;
  std::string gpu_name;
  double cpu_score;
  double gpu_score;
};

// The ratios by the part they speak for. One capture can enter both lists, so their sizes may add
// up to more than `used`.
struct Ratios {
  std::vector<double> gpu;
  std::vector<double> cpu;
  Json items = Json::array();
  std::int64_t used = 0;
};

// With a cap of 60 the limit is 55.8: an average of 56 is rejected and 55 is kept. Without a cap
// nothing is rejected here.
bool capped(const Json& cal, double fps_avg) {
  const std::optional<double> cap = nonzero_number(member(cal, "cap"));
  return cap && *cap * kCapShare <= fps_avg;
}

// The measured average FPS of a capture that can calibrate these models.
std::optional<double> usable_fps(const Json& capture, const Models& models) {
  const std::optional<double> fps_avg = nonzero_number(member(capture, "fps_avg"));
  const Json& cal = member(capture, "cal");
  const Json& duration = member(capture, "duration");
  if (!fps_avg || !base::json_truthy(cal)) return std::nullopt;
  if (!duration.is_number() || !(duration.get<double>() >= kMinDurationS)) return std::nullopt;
  // Names must match exactly, since a ratio from other hardware says nothing about this PC.
  if (text_or_empty(member(cal, "cpu")) != models.cpu_name) return std::nullopt;
  if (text_or_empty(member(cal, "gpu")) != models.gpu_name) return std::nullopt;
  // use_capture reads both sizes as numbers without checking again, so this test has to come
  // first.
  if (!nonzero_number(member(cal, "w")) || !nonzero_number(member(cal, "h"))) return std::nullopt;
  if (capped(cal, *fps_avg)) return std::nullopt;
  return fps_avg;
}

// A gpu_bound of 80 counts for the GPU, 20 for the CPU and 50 for both. Without a measured value
// the model's own limiter decides, and whatever is not "gpu" goes to the CPU.
void add_ratio(Ratios& ratios, const Json& cal, const FpsEstimate& predicted, double ratio) {
  const Json& gpu_bound = member(cal, "gpu_bound");
  if (gpu_bound.is_number()) {
    const double share = gpu_bound.get<double>();
    if (share >= kGpuBoundFrom) {
      ratios.gpu.push_back(ratio);
    } else if (share <= kCpuBoundUpTo) {
      ratios.cpu.push_back(ratio);
    } else {
      ratios.gpu.push_back(ratio);
      ratios.cpu.push_back(ratio);
    }
  } else if (predicted.limiter == "gpu") {
    ratios.gpu.push_back(ratio);
  } else {
    ratios.cpu.push_back(ratio);
  }
}

void use_capture(Ratios& ratios, const Json& capture, double fps_avg, const Models& models) {
  const Json& cal = member(capture, "cal");
  const double scale = nonzero_number(member(cal, "scale")).value_or(100);
  const FpsEstimate predicted =
      estimate_fps(models.cpu_score, models.gpu_score, member(cal, "w").get<double>(),
                   member(cal, "h").get<double>(), scale);
  // Above 1 the PC beat the estimate: 120 measured against 100 predicted gives 1.2.
  add_ratio(ratios, cal, predicted, fps_avg / static_cast<double>(predicted.fps));
  Json item = Json::object();
  item["name"] = member(capture, "name");
  item["fps"] = base::saturate_to_i64(base::round_half_even(fps_avg));
  item["pred"] = predicted.fps;
  ratios.items.push_back(std::move(item));
  ++ratios.used;
}

// Both models must be recognised, as the estimate needs the two scores.
std::optional<Models> score_models(const Json& args) {
  Models models{text_or_empty(member(args, "cpu_name")), text_or_empty(member(args, "gpu_name")), 0, 0};
  const std::optional<double> cpu = model_score(ScoreTable::cpu, models.cpu_name);
  const std::optional<double> gpu = model_score(ScoreTable::gpu, models.gpu_name);
  if (!cpu || !gpu) return std::nullopt;
  models.cpu_score = *cpu;
  models.gpu_score = *gpu;
  return models;
}

}  // namespace

std::optional<Json> balance_calibration(const Json& args, const Json& captures) {
  const std::optional<Models> models = score_models(args);
  if (!models || !captures.is_array()) return std::nullopt;
  Ratios ratios;
  for (const Json& capture : captures) {
    if (const std::optional<double> fps_avg = usable_fps(capture, *models))
      use_capture(ratios, capture, *fps_avg, *models);
  }
  // No usable capture yields no calibration at all, rather than a neutral one with factors of 1.0.
  if (ratios.used == 0) return std::nullopt;

  Json items = Json::array();
  for (std::size_t i = 0; i < ratios.items.size() && i < kKeptItems; ++i) items.push_back(ratios.items[i]);
  Json calibration = Json::object();
  // A list left empty gives 1.0, so captures that were all GPU-limited leave the CPU side
  // uncorrected.
  calibration["gpu"] = calibration_median(std::move(ratios.gpu));
  calibration["cpu"] = calibration_median(std::move(ratios.cpu));
  calibration["n"] = ratios.used;
  calibration["items"] = std::move(items);
  return calibration;
}

std::optional<Json> calibrated_balance(const Json& args, const Json& captures) {
  const std::optional<Json> calibration = balance_calibration(args, captures);
  if (!calibration) return std::nullopt;
  return balance_request(args, &*calibration);
}

}  // namespace vq::ratings
