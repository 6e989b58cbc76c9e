// The most probable cause of one stutter, judged from what the PC was doing while that frame was
// made: how busy the graphics card and the processor were, and the readings of the tick's sensor
// summary (graphics memory, clocks, background processes, downloads, disk reads, heat, RAM).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "frames/frame_record.h"

namespace vq::verdict {

// The part of the frame pipeline the stutter frame waited on.
enum class StutterSide { gpu, cpu, wait, unknown };

std::string_view stutter_side_text(StutterSide side);

// The side from the frame's busy times: a busy time of at least 70 % of the frame decides it;
// "wait" when both were measured and neither reached it.
StutterSide stutter_side(const frames::HitchSample& detail);

struct StutterCause {
  std::string key;    // a short cause word such as "vram" or "gpu_scene"
  std::string cause;  // the Spanish cause text
  std::string tip;    // the Spanish advice
  StutterSide side = StutterSide::unknown;
  std::vector<std::string> also;  // the cause texts of the runners-up, at most two
};

// Judges one stutter against the tick's sensor summary. A reading that is missing, of another kind
// or not finite silences only the rule that needs it; with no rule left the side decides.
StutterCause attribute_stutter(const frames::HitchSample& detail, const base::Json& summary);

// "Tirón de … ms (lo normal es … ms) · causa probable: …", with the runners-up after it.
std::string stutter_event_text(const frames::HitchSample& detail, const StutterCause& cause);

}  // namespace vq::verdict
