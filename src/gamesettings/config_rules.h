// The catalogue of rules the game's settings are judged by: which keys each rule covers, how its
// check row reads, for which graphics vendor it counts, and which evaluator judges the value.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/pattern.h"
#include "gamesettings/rule_evaluators.h"

namespace vq::gamesettings {

struct ConfigRule {
  std::string_view id;
  std::string_view key_pattern;  // searched in the lower-cased key
  std::string_view label;
  std::string_view recommended;
  std::string_view explanation;
  std::string_view vendor;  // empty: every vendor
  RuleEvaluator evaluator;  // null only for the render thread row, which the analysis judges itself
};

inline constexpr std::size_t kConfigRuleCount = 70;

// The rules in the order the analysis walks them.
const std::array<ConfigRule, kConfigRuleCount>& config_rules();

// The rules' key patterns, compiled once, index for index.
const std::vector<base::Pattern>& compiled_rule_patterns();

// Whether a rule counts for the evaluation context's `vendor`: a rule without vendor always does,
// and so does every rule when the context names no vendor.
bool rule_counts_for_vendor(const ConfigRule& rule, const base::Json& context);

// The evaluator of a rule; a rule without one reads as information.
RuleEvaluator rule_evaluator(const ConfigRule& rule);

// The keys of the frame-rate limits: any of them, the in-game ones, the menu's and the background's.
const base::Pattern& fps_limit_key_pattern();
const base::Pattern& in_game_fps_key_pattern();
const base::Pattern& menu_fps_key_pattern();
const base::Pattern& background_fps_key_pattern();

// Whether check row a sorts before b: red, yellow, green, gray, then anything else.
bool severity_before(const base::Json& a, const base::Json& b);

}  // namespace vq::gamesettings
