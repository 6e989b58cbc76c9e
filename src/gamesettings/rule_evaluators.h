// The judges of single settings: each takes a setting's value as the file holds it and what the
// analysis knows of the PC, and answers a level word and a Spanish note. All of them are pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::gamesettings {

struct RuleVerdict {
  std::string status;  // "green", "yellow", "red" or "gray"
  std::string note;    // empty when there is nothing to add
  bool operator==(const RuleVerdict&) const = default;
};

// What an evaluator may read besides the value: the analysis's evaluation context (`vendor`,
// `vram_gb`, `max_hz`, `vram_peak_pct`, `win_flip`, `upscaler`, `cfg`; anything but an object reads
// as empty), the DLSS mode the last measurement recommends, when there is one, and the judged
// setting's entry, whose listed values say what the optimisation can write.
struct EvalContext {
  const base::Json* facts = nullptr;
  std::optional<std::string> dlss_mode_advice;
  const base::Json* entry = nullptr;
};

using RuleEvaluator = RuleVerdict (*)(std::string_view value, const EvalContext& context);

// The evaluator of a rules-table name ("on_good", "reflex", ...); nothing for an unknown name.
RuleEvaluator find_rule_evaluator(std::string_view name);

// "green" for the lowest quality levels (off, very low, low, min..., or the number 0), else "yellow".
std::string low_level_status(std::string_view value);

// The render-scale percentage of an upscaler quality word ("balanced" renders at 58 %).
std::optional<double> quality_render_scale(std::string_view word);

RuleVerdict eval_on_good(std::string_view value, const EvalContext& context);
RuleVerdict eval_off_good(std::string_view value, const EvalContext& context);
RuleVerdict eval_low_good(std::string_view value, const EvalContext& context);
RuleVerdict eval_info(std::string_view value, const EvalContext& context);
RuleVerdict eval_corpse_culling(std::string_view value, const EvalContext& context);
RuleVerdict eval_tree_lod_skip(std::string_view value, const EvalContext& context);
RuleVerdict eval_sun_clipmap(std::string_view value, const EvalContext& context);
RuleVerdict eval_shader_preload_speed(std::string_view value, const EvalContext& context);
RuleVerdict eval_probe_relighting(std::string_view value, const EvalContext& context);
RuleVerdict eval_reflex(std::string_view value, const EvalContext& context);
RuleVerdict eval_frame_generation(std::string_view value, const EvalContext& context);
RuleVerdict eval_display_mode(std::string_view value, const EvalContext& context);
RuleVerdict eval_refresh_rate(std::string_view value, const EvalContext& context);
RuleVerdict eval_fps_limit(std::string_view value, const EvalContext& context);
RuleVerdict eval_aa_technique(std::string_view value, const EvalContext& context);
RuleVerdict eval_upscaler_mode(std::string_view value, const EvalContext& context);
RuleVerdict eval_dlss_model(std::string_view value, const EvalContext& context);
RuleVerdict eval_fidelityfx(std::string_view value, const EvalContext& context);
RuleVerdict eval_xess_mode(std::string_view value, const EvalContext& context);
RuleVerdict eval_render_scale(std::string_view value, const EvalContext& context);
RuleVerdict eval_vram_target(std::string_view value, const EvalContext& context);
RuleVerdict eval_texture_quality(std::string_view value, const EvalContext& context);
RuleVerdict eval_texture_filter(std::string_view value, const EvalContext& context);
RuleVerdict eval_motion_blur(std::string_view value, const EvalContext& context);
RuleVerdict eval_upload_heaps(std::string_view value, const EvalContext& context);
RuleVerdict eval_corpse_limit(std::string_view value, const EvalContext& context);
RuleVerdict eval_audio_channels(std::string_view value, const EvalContext& context);
RuleVerdict eval_driver_version(std::string_view value, const EvalContext& context);
RuleVerdict eval_drive_type(std::string_view value, const EvalContext& context);

}  // namespace vq::gamesettings
