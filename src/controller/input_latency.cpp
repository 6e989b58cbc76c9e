/*
 * Adds up the controller, PC and display parts of the input latency and returns them with their
 * sum and texts as one JSON object. latency_pad picks the controller record, controller_part turns
 * its rate into a mean wait, and display_part takes the panel's own figure or has one estimated.
 */
#include "controller/input_latency.h"

#include <fmt/format.h>

#include <limits>
#include <string>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "controller/monitor_panel.h"
#include "controller/pad_choice.h"

namespace vq::controller {
namespace {

// Half of 1000 ms: an input falls on average midway between two reports, so the mean wait is 500 /
// Hz. 250 Hz gives 2 ms, 1000 Hz gives 0.5 ms.
constexpr double kHalfPeriodMs = 500;
constexpr std::string_view kAssumedPadText = "supuesto {} Hz (mide tu control en Inicio)";
constexpr std::string_view kMeasuredPadText = "{} a {} Hz ({}){}";
constexpr std::string_view kBluetoothSuffix = " · Bluetooth: la radio suma más";

struct Part {
  double ms = 0;
  std::string text;
};

using base::member_or_null;

Part controller_part(const std::optional<base::Json>& record) {
  if (!record)
    return {kHalfPeriodMs / kAssumedPadHz, fmt::format(fmt::runtime(kAssumedPadText), kAssumedPadHz)};
  const base::Json hz = member_or_null(*record, "hz");
  // The word depends on measured_hz, while the rate shown and the wait both come from hz.
  const std::string_view word =
      base::json_truthy(member_or_null(*record, "measured_hz")) ? "medido" : "declarado";
  const std::string_view suffix = base::json_get_text(*record, "conn") == "bt" ? kBluetoothSuffix : "";
  // latency_pad asks only for a truthy hz, so text can arrive here; it becomes NaN, which carries
  // into the sum.
  const double ms =
      hz.is_number() ? kHalfPeriodMs / hz.get<double>() : std::numeric_limits<double>::quiet_NaN();
  return {ms, fmt::format(fmt::runtime(kMeasuredPadText), base::py_str_pad(member_or_null(*record, "name")),
                          base::py_str_pad(hz), word, suffix)};
}

Part display_part(const base::Json& panel, std::optional<double> rate, const PanelEstimator& estimate) {
  const base::Json* panel_ms = base::json_member(panel, "ms");
  // An ms of 0 still counts as the panel's own figure; only an absent or null one leads to the
  // estimate below.
  if (panel.is_object() && !panel.empty() && panel_ms != nullptr && !panel_ms->is_null()) {
    const base::Json* text = base::json_member(panel, "txt");
    return {panel_ms->is_number() ? panel_ms->get<double>() : 0,
            text != nullptr && base::json_truthy(*text) ? base::py_str_pad(*text) : std::string()};
  }
  // A rate of 0 is treated like a missing one.
  const double hz = rate && *rate != 0 ? *rate : kAssumedDisplayHz;
  const base::Json unnamed = monitor_panel_info(estimate, std::nullopt, hz, std::nullopt);
  const base::Json* ms = base::json_member(unnamed, "ms");
  return {ms != nullptr && ms->is_number() ? ms->get<double>() : 0,
          std::string(base::json_text(base::json_member(unnamed, "txt")).value_or(""))};
}

}  // namespace

std::optional<base::Json> input_latency_chain(std::optional<double> pc_ms, const base::Json& pad_data,
                                              std::optional<double> rate, const base::Json& panel,
                                              const PanelEstimator& estimate) {
  if (!pc_ms) return std::nullopt;
  const std::optional<base::Json> record = latency_pad(pad_data);
  const Part device = controller_part(record);
  const Part display = display_part(panel, rate, estimate);
  base::Json chain = base::Json::object();
  chain["value"] = base::json_number(*pc_ms + device.ms + display.ms);
  chain["device"] = base::json_number(device.ms);
  chain["pc"] = base::json_number(*pc_ms);
  chain["display"] = base::json_number(display.ms);
  chain["device_txt"] = device.text;
  chain["display_txt"] = display.text;
  // True when a controller record was used instead of the assumed rate.
  chain["device_measured"] = record.has_value();
  return chain;
}

}  // namespace vq::controller
