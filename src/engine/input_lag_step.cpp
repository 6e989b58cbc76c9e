#include "engine/input_lag_step.h"

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "controller/input_latency.h"
#include "controller/pad_results.h"
#include "controller/panel_choice.h"
#include "engine/engine_state.h"
#include "engine/game_display_object.h"

namespace vq::engine {
namespace {

std::optional<std::string> name_of_monitor(const base::Json* monitor) {
  const std::optional<std::string_view> name = base::json_text(base::json_member(monitor, "name"));
  if (!name) return std::nullopt;
  return std::string(*name);
}

// The game's monitor, else the one the last system analysis found the game on.
std::optional<std::string> game_monitor_name(EngineState& state) {
  if (state.display.game_display) {
    if (auto name = name_of_monitor(base::json_member(*state.display.game_display, "monitor"))) return name;
  }
  const auto info = state.view().analysis_info.lock();
  return name_of_monitor(base::json_member(*info, "game_monitor"));
}

}  // namespace

bool input_lag_estimated(bool pc_estimated, const base::Json& chain) {
  if (pc_estimated) return true;
  const std::optional<bool> measured = base::json_bool(base::json_member(chain, "device_measured"));
  return measured ? !*measured : true;
}

void input_lag_step(EngineState& state, base::Json& fps) {
  controller::ControllerTestState* pads = state.start.pads.get();
  if (pads == nullptr) return;
  const base::Json* pc_latency = base::json_member(fps, "pc_latency");
  if (pc_latency == nullptr || !base::json_truthy(*pc_latency)) return;
  const base::Json* value = base::json_member(*pc_latency, "value");
  if (value == nullptr || value->is_null()) return;

  const bool pc_estimated = base::json_get_text(*pc_latency, "src") == "est";
  const std::optional<double> rate = display_max_hz(state.display.game_display, state.start.start_max_hz);
  const base::Json panel = controller::display_panel(*pads, rate, game_monitor_name(state));
  const base::Json pad_data = controller::load_pad_data(*pads);
  std::optional<base::Json> chain = controller::input_latency_chain(base::json_double(value), pad_data, rate,
                                                                    panel, pads->operations.estimate_panel);
  if (!chain) return;
  (*chain)["est"] = input_lag_estimated(pc_estimated, *chain);
  fps["input_lag"] = std::move(*chain);
}

}  // namespace vq::engine
