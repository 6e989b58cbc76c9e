/*
 * Builds the synthetic capture that the verdict tests start from, alters it, and looks things up
 * in the finished verdict. steady_capture writes the frame lists and the summary statistics
 * separately; the helpers that change frames or samples leave those statistics alone, so a test
 * that needs them to agree sets them itself.
 */
#include "verdict_fixture.h"

#include <cmath>

namespace vq::verdict::testing {

using base::Json;

Json steady_capture(const SteadyFrames& shape) {
  Json ft = Json::array(), gb = Json::array(), cb = Json::array(), il = Json::array();
  for (std::size_t i = 0; i < shape.frames; ++i) {
    ft.push_back(shape.ft_ms);
    gb.push_back(shape.gpu_busy_ms);
    cb.push_back(shape.cpu_busy_ms);
    // The latency is 15 ms whatever the frame time; tests about latency overwrite it.
    il.push_back(15.0);
  }
  const double fps = 1000 / shape.ft_ms;
  const double duration = static_cast<double>(shape.frames) * shape.ft_ms / 1000;
  Json sensors = Json::array();
  // Rounding up and including the end puts a sample at or after the last frame: 60 s of frames get
  // 61 samples, t = 0 to 60.
  for (int t = 0; t <= static_cast<int>(std::ceil(duration)); ++t)
    sensors.push_back(Json{{"t", t}, {"cpu_util", 50}, {"ram_pct", 60}, {"gpu_clock", 2500}, {"bg_cpu", 3}});
  // With the defaults this gives 100 FPS, a 1 % low of 90 and a duration of 60 s. The sensor
  // summaries are constants and are not computed from the samples.
  return Json{{"stats",
               {{"fps_avg", fps},
                {"fps_low1", 0.9 * fps},
                {"ft_median", shape.ft_ms},
                {"duration", duration},
                {"stutter_time_pct", 0},
                {"gpu_bound_pct", shape.gpu_bound_pct},
                {"gpu_busy_avg", shape.gpu_busy_ms},
                {"ft_stdev", 0.5}}},
              {"sensor_stats",
               {{"cpu_temp", {{"avg", 60}, {"max", 70}}},
                {"gpu_temp", {{"avg", 60}, {"max", 65}}},
                {"ram_pct", {{"avg", 60}, {"max", 62}}},
                {"ping", {{"avg", 30}, {"max", 35}}},
                {"jitter", {{"avg", 2}, {"max", 3}}},
                {"loss", {{"avg", 0}, {"max", 0}}}}},
              {"context", {{"gpu", "NVIDIA GeForce RTX 4070"}, {"game_settings", Json::object()}}},
              {"latency_avg", 2 * shape.ft_ms},
              {"ft", ft},
              {"gb", gb},
              {"cb", cb},
              {"il", il},
              {"sensors", sensors}};
}

// The index has to lie below the capture's frame count. The stated duration and median do not
// change with the spike.
void put_spike(Json& capture, std::size_t index, double ft_ms, double gpu_busy_ms, double cpu_busy_ms) {
  capture["ft"][index] = ft_ms;
  capture["gb"][index] = gpu_busy_ms;
  capture["cb"][index] = cpu_busy_ms;
}

void set_samples(Json& capture, std::string_view key, const Json& value) {
  // A key the samples lack, such as cpu_temp, is added to them.
  for (Json& sample : capture["sensors"]) sample[std::string(key)] = value;
}

std::vector<std::string> titles(const Json& verdict) {
  std::vector<std::string> out;
  for (const Json& finding : verdict["findings"]) out.push_back(finding["title"].get<std::string>());
  return out;
}

// The pointer refers into the verdict passed in, so the caller must keep that object in a variable
// for as long as the result is used.
const Json* finding_starting(const Json& verdict, std::string_view prefix) {
  for (const Json& finding : verdict["findings"])
    if (finding["title"].get<std::string>().starts_with(prefix)) return &finding;
  return nullptr;
}

bool has_good(const Json& verdict, std::string_view prefix) {
  for (const Json& remark : verdict["good"])
    if (remark.get<std::string>().starts_with(prefix)) return true;
  return false;
}

}  // namespace vq::verdict::testing
