/*
 * Turns one analysis of the settings file into a list of proposed changes, working on JSON alone.
 * The entries are first indexed by uid. Three passes then append to one shared plan array: checks
 * that are not green, the frame limit, and the render threads. The first and last of these ask
 * plan_target_value for the new text, and that function picks a strategy from the rule's name.
 * Nothing compares the passes with each other, so their call order is the order of the items in
 * the plan. A setting with no suitable target, or whose text already equals the target, gets no
 * item.
 */
#include "gamesettings/game_config_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "base/number_text.h"
#include "base/saturate.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "common/cfg_values.h"
#include "gamesettings/fps_limits.h"

namespace vq::gamesettings {
namespace {

using base::Json;
using common::normalize_cfg_value;

// plan_target_value tries these three lists before its rules with their own branch, so a name
// added here hides a branch of the same name further down.
constexpr std::string_view kOffRules[] = {
    "nis",     "dof",     "dxr",     "eco",     "vsync",    "grain",    "brass",     "dynres",
    "wetness", "weather", "impacts", "persdmg", "framegen", "caustics", "streaming", "motionblur"};
constexpr std::string_view kOnRules[] = {"xell",     "intro",     "dofdis",    "antilag",    "bloodlim",
                                         "marksown", "shaderpre", "probehalf", "cacheshadow"};
constexpr std::string_view kLowestRules[] = {
    "ao",      "ssr",     "vol",     "tess",     "dofq",       "shadow",      "models",      "subdiv",
    "ambient", "physics", "shaderq", "particle", "shadowfilt", "worldstream", "proberelight"};
// Rows the optimisation leaves to the user.
constexpr std::string_view kHandOnlyRules[] = {"aatech", "dlssmode", "dlssmodel"};

// Must stay above every rank in both rankings, because lowest_target takes it to mean that the
// option matched nothing.
constexpr int kNoRank = 99;
// Matched as prefixes from top to bottom, so a longer word has to stand before its own beginning:
// "lowest" before "low" and "minimum" before "min". The other way round, "lowest" would get the
// rank of "low".
constexpr std::pair<std::string_view, int> kLowestRanking[] = {
    {"off", 0},    {"disabled", 1}, {"none", 2},    {"very low", 3}, {"verylow", 4},
    {"lowest", 5}, {"low", 6},      {"minimum", 7}, {"min", 8}};
// The position is the rank. Unlike the ranking above, small amounts win over switching off: from
// Tiny, Small and Off the choice is Tiny.
constexpr std::string_view kCorpseRanking[] = {"tiny",    "small", "low",      "very low",
                                               "minimum", "off",   "disabled", "none"};

// Targets are kept as shares of 1; vram_target multiplies them by 100 when the file uses
// percentages. The peak that selects the lower target is already a percentage.
constexpr double kVramTarget = 0.8;
constexpr double kVramTargetWithPeak = 0.75;
constexpr double kVramPeakPercent = 92;
constexpr double kCorpseCullTarget = 0.5;
// Slightly above the target on purpose of tolerance: a value up to 0.55 is left as it is instead
// of being moved to 0.5.
constexpr double kCorpseCullGood = 0.55;

// Taking the array by reference keeps its length N, which std::end needs; a list decayed to a
// pointer would not compile here.
template <std::size_t N>
bool is_one_of(std::string_view id, const std::string_view (&list)[N]) {
  return std::ranges::find(list, id) != std::end(list);
}

// The pointer leads into `object`, so it is valid only while that object lives and is not
// modified. A value that is not an object is treated like one without the key.
const Json* field(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}
std::string text_of(const Json& object, std::string_view key) {
  return common::cfg_value_text(field(object, key));
}
// A missing key becomes a JSON null, so the plan items built from it still carry the field.
Json copy_of(const Json& object, std::string_view key) {
  const Json* value = field(object, key);
  return value != nullptr ? *value : Json(nullptr);
}
bool truthy(const Json& object, std::string_view key) { return common::cfg_value_truthy(field(object, key)); }

std::optional<double> current_number(const Json& entry) {
  return common::extract_cfg_number(text_of(entry, "value"));
}

std::string whole_number(double x) { return std::to_string(base::saturate_to_i64(x)); }

// The decimals a value's text shows: the characters after its first '.' up to the next '.'.
int decimals_of(std::string_view text) {
  // For "0.85" the point is at 1 and the size is 4, which gives 4 - 1 - 1 = 2 decimals.
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return 0;
  const std::size_t next = text.find('.', point + 1);
  return static_cast<int>((next == std::string_view::npos ? text.size() : next) - point - 1);
}

// Both bounds are included. A missing range gives false, so callers that accept entries without a
// range test for it before calling.
bool in_range(const std::optional<std::pair<double, double>>& range, double x) {
  return range && range->first <= x && x <= range->second;
}

// The listed order decides between several matches. The result is a copy because callers pass
// temporary lists.
std::optional<std::string> first_option(const std::vector<std::string>& options, auto&& accepts) {
  const auto found = std::ranges::find_if(options, accepts);
  if (found == options.end()) return std::nullopt;
  return *found;
}

// An option that switches the setting on or off; the value's own family of words without options.
std::optional<std::string> switch_target(const Json& entry, bool on) {
  // Once options exist they are binding: if none of them means on or off, the result is nothing
  // and the word family is not tried.
  const std::vector<std::string> options = entry_options(entry);
  if (options.empty()) return switch_word_like(text_of(entry, "value"), on);
  return first_option(options, [on](const std::string& option) {
    return on ? common::cfg_value_is_on(option) : common::cfg_value_is_off(option);
  });
}

// Prefixes let an option with extra words after the level still get a rank.
int lowest_rank(const std::string& option) {
  const std::string word = normalize_cfg_value(option);
  for (const auto& [prefix, rank] : kLowestRanking) {
    if (word.starts_with(prefix)) return rank;
  }
  return kNoRank;
}

// "very low" is not caught by the earlier "low", since the comparison looks at the start of the
// word; "lowest" is, and gets rank 2.
int corpse_rank(const std::string& option) {
  const std::string word = normalize_cfg_value(option);
  for (std::size_t i = 0; i < std::size(kCorpseRanking); ++i) {
    if (word.starts_with(kCorpseRanking[i])) return static_cast<int>(i);
  }
  return kNoRank;
}

// The best-ranked option (ties to the smallest text); the range's lower bound without options.
std::optional<std::string> lowest_target(const Json& entry, int (*rank_of)(const std::string&)) {
  // Without options the range must be known and the current number must lie above its lower bound;
  // a value already at the bottom yields nothing.
  const std::vector<std::string> options = entry_options(entry);
  if (options.empty()) {
    const std::optional<std::pair<double, double>> range = entry_range(entry);
    const std::optional<double> current = current_number(entry);
    if (range && current && *current > range->first) return whole_number(range->first);
    return std::nullopt;
  }
  const std::string* best = nullptr;
  int best_rank = kNoRank;
  // With Low, Off and Medium, Low is taken first with rank 6, Off replaces it with rank 0, and
  // Medium stays out with rank 99. The tie test needs a best option already, so unranked options
  // never compete by text.
  for (const std::string& option : options) {
    const int rank = rank_of(option);
    if (rank < best_rank || (best != nullptr && rank == best_rank && option < *best)) {
      best = &option;
      best_rank = rank;
    }
  }
  if (best == nullptr || best_rank == kNoRank) return std::nullopt;
  return *best;
}

// The predicate sees the normalized word, but what is returned is the option as the file spells
// it, ready to be written.
std::optional<std::string> option_where_word(const Json& entry, auto&& accepts) {
  return first_option(entry_options(entry),
                      [&](const std::string& option) { return accepts(normalize_cfg_value(option)); });
}
bool contains(std::string_view text, std::string_view piece) {
  return text.find(piece) != std::string_view::npos;
}

// Keeps the scale of the current value: "90" leads to "80" and "0.9" to "0.8", or to "75" and
// "0.75" when the measured peak is 92 percent or more. Without a current number the scale is
// unknown, so there is no target.
std::optional<std::string> vram_target(const Json& entry, const Json& context) {
  const std::optional<double> current = current_number(entry);
  if (!current) return std::nullopt;
  const Json* peak = field(context, "vram_peak_pct");
  const bool near_full = peak != nullptr && peak->is_number() && peak->get<double>() >= kVramPeakPercent;
  // Numbers above 2 are read as percentages, and anything up to 2 as a share of 1.
  const bool as_percent = *current > 2;
  double target = near_full ? kVramTargetWithPeak : kVramTarget;
  if (as_percent) target *= 100;
  // A stated range that excludes the target cancels the change; a missing range does not.
  const std::optional<std::pair<double, double>> range = entry_range(entry);
  if (range && !in_range(range, target)) return std::nullopt;
  // Starts from the precision shown now. A current "1" shows no decimals, and without the minimum
  // below 0.8 would be rounded to a whole number; 0.75 needs two.
  int decimals = decimals_of(text_of(entry, "value"));
  // A share is written with its fraction, whatever the current text shows.
  if (!as_percent) decimals = std::max(decimals, near_full ? 2 : 1);
  return base::format_fixed(target, decimals);
}

// The truthy test comes first because the next line dereferences the field without a null check.
std::optional<std::string> worker_target(const Json& entry, const Json& context) {
  if (!truthy(context, "worker_rec")) return std::nullopt;
  const Json& rec = *field(context, "worker_rec");
  // A recommendation that is not a number counts as 0 in the range test, so a range starting at 1
  // rejects it.
  const double count = rec.is_number() ? rec.get<double>() : 0.0;
  if (const auto range = entry_range(entry); range && !in_range(range, count)) return std::nullopt;
  return common::cfg_value_text(&rec);
}

// "from" keeps the JSON type of the entry's value, while "to" is text. Items made here have no
// "rule" or "key", unlike those from plan_rule_items.
void append_item(Json& plan, Json uid, Json label, const Json& entry, std::string to) {
  Json item = Json::object();
  item["uid"] = std::move(uid);
  item["label"] = std::move(label);
  item["from"] = copy_of(entry, "value");
  item["to"] = std::move(to);
  plan.push_back(std::move(item));
}

// The pointers lead into the analysis passed to index_entries, which has to outlive the index
// unchanged. `order` holds a uid once, at its first appearance.
struct IndexedEntries {
  std::vector<std::string> order;
  std::vector<std::pair<std::string, const Json*>> by_uid;
  const Json* find(std::string_view uid) const {
    const auto found = std::ranges::find_if(by_uid, [&](const auto& pair) { return pair.first == uid; });
    return found == by_uid.end() ? nullptr : found->second;
  }
};

IndexedEntries index_entries(const Json& analysis) {
  IndexedEntries index;
  const Json* entries = field(analysis, "entries");
  if (entries == nullptr || !entries->is_array()) return index;
  for (const Json& entry : *entries) {
    // Entries that are not objects share the key "None", so they take a place in the index without
    // stopping the loop.
    std::string uid = entry.is_object() ? text_of(entry, "uid") : "None";
    const auto known =
        std::ranges::find_if(index.by_uid, [&](const auto& pair) { return pair.first == uid; });
    // For a repeated uid the later entry wins but keeps the first position: a, b, a gives the
    // order a, b with a pointing at the third entry.
    if (known != index.by_uid.end()) {
      known->second = &entry;
    } else {
      // This copy has to be made before the next statement moves the uid away.
      index.order.push_back(uid);
      index.by_uid.emplace_back(std::move(uid), &entry);
    }
  }
  return index;
}

// Lowercase makes the key comparisons of the frame limit pass independent of the file's letter
// case.
std::string lower_key(const Json& entry) { return base::to_lower_utf8(text_of(entry, "key")); }

// Walks the checks, finds the entry behind each and adds an item when the rule yields a different
// text. Skipped checks leave no trace in the plan.
void plan_rule_items(const Json& analysis, const IndexedEntries& index, const Json& context,
                     const std::optional<std::string>& advice, Json& plan) {
  const Json* checks = field(analysis, "checks");
  if (checks == nullptr || !checks->is_array()) return;
  for (const Json& check : *checks) {
    if (!check.is_object() || !truthy(check, "rule")) continue;
    const Json* status = field(check, "status");
    // Only the text "green" counts as passed; a check with a missing or non-text status is still
    // considered.
    if (status != nullptr && status->is_string() && status->get<std::string>() == "green") continue;
    const std::string rule = text_of(check, "rule");
    // This skip matters for "dlssmodel", for which plan_target_value does have a target; direct
    // callers of that function can still ask for it.
    if (is_one_of(rule, kHandOnlyRules)) continue;
    const std::string id = text_of(check, "id");
    // The check's id holds the entry's uid after its first four characters. A remainder that
    // matches no entry drops the check.
    const std::string uid(base::utf8_substr(id, 4));
    const Json* entry = index.find(uid);
    if (entry == nullptr) continue;
    const std::optional<std::string> target = plan_target_value(rule, *entry, context, advice);
    // Compared as exact text, so two spellings of the same number count as different.
    if (!target || *target == text_of(*entry, "value")) continue;
    Json item = Json::object();
    item["uid"] = uid;
    item["label"] = copy_of(check, "name");
    item["from"] = copy_of(*entry, "value");
    item["to"] = *target;
    item["rule"] = rule;
    item["key"] = copy_of(*entry, "key");
    plan.push_back(std::move(item));
  }
}

// A CapFps switch takes precedence over numeric limits: it is turned off and the limits are left
// alone.
void plan_frame_limit(const Json& analysis, const IndexedEntries& index, Json& plan) {
  if (!truthy(analysis, "fps_cap")) return;
  for (const std::string& uid : index.order) {
    const Json& entry = *index.find(uid);
    if (lower_key(entry) != "capfps") continue;
    const std::optional<std::string> target = switch_target(entry, false);
    if (target && !target->empty() && *target != text_of(entry, "value")) {
      append_item(plan, copy_of(entry, "uid"), "Límite de FPS en partida (CapFps)", entry, *target);
    }
    // Reached even when no item was added, for example because the switch is already off, so the
    // loop below runs only for files without that key.
    return;
  }
  for (const std::string& uid : index.order) {
    const Json& entry = *index.find(uid);
    if (!is_fps_cap_key(lower_key(entry))) continue;
    const std::optional<std::pair<double, double>> range = entry_range(entry);
    const std::optional<double> current = current_number(entry);
    // A limit of 0 is left alone, as is one already at the upper bound. With a range of 30 to 300,
    // a value of 60 becomes "300". The loop goes on, so several limits can be raised.
    if (range && current && *current != 0 && *current < range->second) {
      append_item(plan, copy_of(entry, "uid"), "Límite de FPS en partida", entry,
                  whole_number(range->second));
    }
  }
}

// Acts on the analysis's own worker row instead of the checks list.
void plan_render_threads(const Json& analysis, const IndexedEntries& index, const Json& context, Json& plan) {
  const Json* worker = field(analysis, "worker");
  if (!common::cfg_value_truthy(worker)) return;
  const Json* always = field(context, "worker_always");
  const Json* status = field(*worker, "status");
  const bool failing = status != nullptr && status->is_string() &&
                       (status->get<std::string>() == "red" || status->get<std::string>() == "yellow");
  // A red or yellow row is enough; otherwise `worker_always` must be a real boolean true, and a
  // text or number in its place does not count.
  if (!(always != nullptr && always->is_boolean() && always->get<bool>()) && !failing) return;
  if (!truthy(context, "worker_rec")) return;
  const Json wanted_key = copy_of(*worker, "key");
  for (const std::string& uid : index.order) {
    const Json& entry = *index.find(uid);
    // Keys are compared as JSON values, letter case included. The first match ends the search,
    // whether or not it gave an item.
    if (copy_of(entry, "key") != wanted_key) continue;
    const std::optional<std::string> target = plan_target_value("worker", entry, context);
    if (target && !target->empty() && *target != text_of(entry, "value")) {
      append_item(plan, copy_of(entry, "uid"), "Hilos de render (RendererWorkerCount)", entry, *target);
    }
    return;
  }
}

}  // namespace

// Brackets are stripped before empty options are erased, since a lone bracket becomes empty by
// that step. The texts "[On" and "Off]" become On and Off, and a single "[On]" loses both ends.
std::vector<std::string> entry_options(const Json& entry) {
  std::vector<std::string> options;
  const Json* listed = field(entry, "options");
  if (listed == nullptr || !listed->is_array()) return options;
  for (const Json& option : *listed) options.push_back(common::cfg_value_text(&option));
  // "one of [On, Off]" lists its values in brackets, which belong to no value.
  if (!options.empty() && options.front().starts_with('[')) {
    options.front() = std::string(base::trim_white_space(std::string_view(options.front()).substr(1)));
  }
  if (!options.empty() && options.back().ends_with(']')) {
    // `last` views the string about to be replaced; that works because the new string is complete
    // before the assignment.
    const std::string_view last = options.back();
    options.back() = std::string(base::trim_white_space(last.substr(0, last.size() - 1)));
  }
  std::erase_if(options, [](const std::string& option) { return option.empty(); });
  return options;
}

// Accepts whole and fractional numbers alike, and ignores elements after the second. The order of
// the bounds is not checked.
std::optional<std::pair<double, double>> entry_range(const Json& entry) {
  const Json* range = field(entry, "range");
  if (range == nullptr || !range->is_array() || range->size() < 2 || !(*range)[0].is_number() ||
      !(*range)[1].is_number()) {
    return std::nullopt;
  }
  return std::pair{(*range)[0].get<double>(), (*range)[1].get<double>()};
}

// "ON" turns into "OFF", "True" into "False" and "1" into "0". A mixed form such as "oN" starts in
// lowercase and gets a plain lowercase word.
std::optional<std::string> switch_word_like(std::string_view current, bool on) {
  static constexpr std::pair<std::string_view, std::string_view> kFamilies[] = {
      {"1", "0"}, {"on", "off"}, {"yes", "no"}, {"true", "false"}, {"enabled", "disabled"}};
  const std::string_view trimmed = base::trim_white_space(current);
  const std::string lower = base::to_lower_utf8(trimmed);
  for (const auto& [on_word, off_word] : kFamilies) {
    if (lower != on_word && lower != off_word) continue;
    std::string word(on ? on_word : off_word);
    // The cast to unsigned char is required: the character functions are undefined for negative
    // values, which bytes of non-ASCII text can have.
    const bool has_upper =
        std::ranges::any_of(trimmed, [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
    const bool has_lower =
        std::ranges::any_of(trimmed, [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    if (has_upper && !has_lower) {
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (!trimmed.empty() && std::isupper(static_cast<unsigned char>(trimmed.front()))) {
      word.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(word.front())));
    }
    return word;
  }
  return std::nullopt;
}

// Dispatches on the rule's name. Word rules come first and choose among the entry's options; the
// numeric rules after them need the current number and mostly the range. An unknown rule yields
// nothing.
std::optional<std::string> plan_target_value(std::string_view rule, const Json& entry, const Json& context,
                                             const std::optional<std::string>& advice) {
  if (is_one_of(rule, kOffRules)) return switch_target(entry, false);
  if (is_one_of(rule, kOnRules)) return switch_target(entry, true);
  if (is_one_of(rule, kLowestRules)) return lowest_target(entry, lowest_rank);
  if (rule == "corpses") return lowest_target(entry, corpse_rank);
  if (rule == "reflex") {
    return first_option(entry_options(entry), [](const std::string& option) {
      return contains(base::to_lower_utf8(option), "boost");
    });
  }
  // Both sides are normalized and compared whole, so advice of "performance" does not pick "ultra
  // performance". Without advice, "ultra performance" is wanted.
  if (rule == "upmode" || rule == "fsrmode") {
    // The advice names a mode; the file's own spelling of it is what gets written.
    const std::string wanted = normalize_cfg_value(advice.value_or("ultra performance"));
    return option_where_word(entry, [&](const std::string& word) { return word == wanted; });
  }
  if (rule == "dlssmodel")
    return option_where_word(entry, [](const std::string& w) { return contains(w, "cnn"); });
  // An option naming 3.1 is preferred wherever it stands in the list; other FSR 3 names are the
  // second choice.
  if (rule == "fidelityfx") {
    if (auto found = option_where_word(entry, [](const std::string& w) { return contains(w, "3.1"); }))
      return found;
    return option_where_word(
        entry, [](const std::string& w) { return contains(w, "fsr 3") || contains(w, "fsr3"); });
  }
  // Compared as whole words, so a longer name that merely contains "fullscreen" is not taken.
  if (rule == "display") {
    return option_where_word(entry, [](const std::string& w) {
      return w == "fullscreen exclusive" || w == "exclusive fullscreen" || w == "fullscreen";
    });
  }
  // 8x is the first choice even if 16x is listed earlier; 16x serves when there is no 8x.
  if (rule == "texfilter") {
    if (auto found = option_where_word(entry, [](const std::string& w) { return contains(w, "8x"); }))
      return found;
    return option_where_word(entry, [](const std::string& w) { return contains(w, "16x"); });
  }
  if (rule == "shaderusage")
    return option_where_word(entry, [](const std::string& w) { return w == "maximum"; });
  const std::optional<double> current = current_number(entry);
  const std::optional<std::pair<double, double>> range = entry_range(entry);
  // Only raises: 0.6 becomes "1", while 1.5 stays. The range must be known and include 1.
  if (rule == "stlod") {
    if (in_range(range, 1) && current && *current < 1) return "1";
    return std::nullopt;
  }
  // Only lowers: 1024 becomes "512", and smaller values stay.
  if (rule == "sunclip") {
    if (in_range(range, 512) && current && *current > 512) return "512";
    return std::nullopt;
  }
  if (rule == "corpsecull") {
    if (!in_range(range, kCorpseCullTarget) || !current || *current <= kCorpseCullGood) return std::nullopt;
    // At least one decimal, or 0.5 would lose its fraction. A current "1" gives "0.5" and "0.80"
    // gives "0.50".
    return base::format_fixed(kCorpseCullTarget, std::max(1, decimals_of(text_of(entry, "value"))));
  }
  if (rule == "vram") return vram_target(entry, context);
  if (rule == "worker") return worker_target(entry, context);
  return std::nullopt;
}

// The index points into `analysis`, which outlives it here. When nothing has to change the result
// is an empty array, not null.
Json build_game_config_plan(const Json& analysis, const Json& context,
                            const std::optional<std::string>& advice) {
  const IndexedEntries index = index_entries(analysis);
  Json plan = Json::array();
  plan_rule_items(analysis, index, context, advice, plan);
  plan_frame_limit(analysis, index, plan);
  plan_render_threads(analysis, index, context, plan);
  return plan;
}

}  // namespace vq::gamesettings
