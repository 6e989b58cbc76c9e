// The power-plan fixes: the plan and four of its settings, the processor's maximum state, USB
// selective suspend and the Wi-Fi adapter's power saving, all through powercfg.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fixes/fix_context.h"
#include "fixes/fix_reply.h"

namespace vq::fixes {

inline constexpr std::uint64_t kPowercfgSecs = 20;

// One setting of the plan that the power_plan fix puts right.
struct PowerTuningRow {
  std::string_view sub;
  std::string_view key;
  std::string_view value_key;  // the key of `current_power_values`
  bool (*needs_change)(std::uint64_t ac);
  std::uint64_t value;
};

// The ids of this family, in table order.
std::vector<std::string> power_fix_ids();

std::optional<FixOutcome> apply_power_fix(FixContext& context, std::string_view id,
                                          const std::string& cpu_name);

}  // namespace vq::fixes
