#include "app/recording_latency.h"

#include <array>
#include <string>
#include <string_view>

#include "base/json_lookup.h"
#include "controller/input_latency.h"
#include "controller/pad_results.h"
#include "controller/panel_choice.h"

namespace vq::app {
namespace {

constexpr std::array<std::string_view, 5> kExtractKeys{"device", "display", "device_txt", "display_txt",
                                                       "device_measured"};

std::optional<std::string> recording_monitor(const base::Json& snapshot, const base::Json& analysis_info) {
  const auto measured =
      base::json_text(base::json_member(base::json_get_object(snapshot, "measure"), "monitor_device"));
  if (measured) return std::string(*measured);
  const auto analysed =
      base::json_text(base::json_member(base::json_get_object(analysis_info, "game_monitor"), "name"));
  if (analysed) return std::string(*analysed);
  return std::nullopt;
}

}  // namespace

base::Json recording_lag_extra(controller::ControllerTestState& pads, const base::Json& snapshot,
                               const base::Json& analysis_info, std::optional<double> max_hz) {
  const base::Json panel =
      controller::display_panel(pads, max_hz, recording_monitor(snapshot, analysis_info));
  const std::optional<base::Json> chain = controller::input_latency_chain(
      0.0, controller::load_pad_data(pads), max_hz, panel, pads.operations.estimate_panel);
  if (!chain) return nullptr;
  base::Json extract = base::Json::object();
  for (const std::string_view key : kExtractKeys) {
    const base::Json* value = base::json_member(*chain, key);
    extract[std::string(key)] = value != nullptr ? *value : base::Json(nullptr);
  }
  return extract;
}

}  // namespace vq::app
