/*
 * Collects the inputs of the streaming advice from the machine profile, the live snapshot and the
 * request body, then passes them to the verdict code. stream_suggest_inputs takes the two copies
 * and stream_inputs reads them field by field. A name that no source gives stays an empty text and
 * a number stays an empty optional, so a partly filled profile still gives a usable set of inputs.
 */
#include "app/stream_suggest.h"

#include "base/json_lookup.h"
#include "base/unicode.h"
#include "common/cfg_values.h"

namespace vq::app {
namespace {

std::string text_in(const base::Json& object, std::string_view block, std::string_view key) {
  return std::string(base::json_text(base::json_member(base::json_member(object, block), key)).value_or(""));
}

std::optional<double> number_in(const base::Json& object, std::string_view block, std::string_view key) {
  return base::json_double(base::json_member(base::json_member(object, block), key));
}

// A JSON number, or a text that reads as a decimal number once trimmed.
std::optional<double> upload_speed(const base::Json& body) {
  // 12.5 and " 12.5 " are both accepted, the number first; a value of another type gives nothing.
  const base::Json* value = base::json_member(body, "upload_mbps");
  if (const std::optional<double> number = base::json_double(value)) return number;
  if (const std::optional<std::string_view> text = base::json_text(value)) {
    return common::parse_cfg_number(base::trim_white_space(*text));
  }
  return std::nullopt;
}

}  // namespace

verdict::StreamInputs stream_inputs(const base::Json& snapshot, const base::Json& profile,
                                    const base::Json& body) {
  verdict::StreamInputs in;
  in.gpu_name = text_in(profile, "gpu", "name");
  // The snapshot fills in a name only when the profile has none; vendor and core count have no
  // such second source.
  if (in.gpu_name.empty()) in.gpu_name = text_in(snapshot, "gpu", "name");
  in.gpu_vendor = text_in(profile, "gpu", "vendor");
  in.cpu_name = text_in(profile, "cpu", "name");
  if (in.cpu_name.empty()) in.cpu_name = text_in(snapshot, "cpu", "name");
  in.cpu_cores = base::json_uint(base::json_member(base::json_member(profile, "cpu"), "cores"));
  in.upload_mbps = upload_speed(body);
  // An absent or non-boolean `active` also compares unequal to true, which leaves both figures
  // empty.
  if (base::json_bool(base::json_member(base::json_member(snapshot, "fps"), "active")) == true) {
    in.gpu_util = number_in(snapshot, "gpu", "util");
    in.fps_avg = number_in(snapshot, "fps", "avg10");
  }
  in.max_hz = base::json_double(base::json_member(snapshot, "max_hz"));
  return in;
}

base::Json stream_suggest_inputs(common::LiveView& view, const base::Json& body) {
  // The copies are taken one after the other, so they may show slightly different moments.
  const base::Json snapshot = view.snapshot.snapshot();
  const base::Json profile = view.machine_profile.snapshot();
  return verdict::stream_encoder_advice(stream_inputs(snapshot, profile, body));
}

}  // namespace vq::app
