/*
 * Condenses a whole capture object into the few figures a list needs, copying values as they are
 * stored and computing almost nothing. Most missing figures become null, so their keys are present
 * in every summary. The calibration block is the exception: it appears only when the capture's
 * context holds a display width.
 */
#include "recorder/capture_summary.h"

#include "base/json_lookup.h"
#include "base/json_tree.h"

namespace vq::recorder {
namespace {

using base::Json;

// The render scale assumed when the capture recorded none.
constexpr int kDefaultRenderScale = 100;

// Returns null for a missing member, which keeps the key in the summary instead of dropping it.
Json copy_of(const Json& object, std::string_view key) {
  const Json* value = base::json_member(object, key);
  return value != nullptr ? *value : Json(nullptr);
}

// The first smallest positive number among the caps, as it was stored; null when there is none.
Json smallest_cap(const Json& context) {
  // Caps of 0, 144 and 60 give 60: zero and negative values are passed over, as is anything that
  // is not a number.
  const Json* caps = base::json_object(base::json_member(context, "fps_caps"));
  if (caps == nullptr) return nullptr;
  const Json* best = nullptr;
  for (const auto& [key, value] : caps->items()) {
    if (!value.is_number() || value.get<double>() <= 0) continue;
    if (best == nullptr || value.get<double>() < best->get<double>()) best = &value;
  }
  return best != nullptr ? *best : Json(nullptr);
}

// A missing, null or zero render scale is written as 100, so `scale` is never empty.
Json calibration(const Json& stats, const Json& context, const Json& display) {
  const Json& render = base::json_get_object(context, "render");
  const Json* scale = base::json_member(render, "scale");
  Json cal = Json::object();
  cal["cpu"] = copy_of(context, "cpu");
  cal["gpu"] = copy_of(context, "gpu");
  cal["w"] = copy_of(display, "w");
  cal["h"] = copy_of(display, "h");
  cal["scale"] = scale != nullptr && base::json_truthy(*scale) ? *scale : Json(kDefaultRenderScale);
  cal["gpu_bound"] = copy_of(stats, "gpu_bound_pct");
  cal["cap"] = smallest_cap(context);
  return cal;
}

}  // namespace

Json capture_summary(const Json& capture) {
  const Json& stats = base::json_get_object(capture, "stats");
  const Json& context = base::json_get_object(capture, "context");
  const Json* events = base::json_array(base::json_member(capture, "events"));
  const Json* frames = base::json_member(stats, "frames");

  Json summary = Json::object();
  summary["id"] = copy_of(capture, "id");
  summary["name"] = copy_of(capture, "name");
  summary["date"] = copy_of(capture, "date");
  summary["duration"] = copy_of(capture, "duration");
  summary["fps_avg"] = copy_of(stats, "fps_avg");
  summary["fps_low1"] = copy_of(stats, "fps_low1");
  summary["fps_low01"] = copy_of(stats, "fps_low01");
  // Unlike the other figures, frame and event counts fall back to 0 and not to null.
  summary["frames"] = frames != nullptr ? *frames : Json(0);
  summary["events"] = events != nullptr ? events->size() : 0;
  const Json* display = base::json_object(base::json_member(context, "display"));
  const Json* width = base::json_member(display, "w");
  // A width that is missing, null or 0 leaves the `cal` key out altogether.
  if (width != nullptr && base::json_truthy(*width)) summary["cal"] = calibration(stats, context, *display);
  return summary;
}

}  // namespace vq::recorder
