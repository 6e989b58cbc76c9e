/*
 * Judges the entries of a settings file against the rule table and writes the findings into one
 * analysis object. judge_config_entries first folds the entries into a map of lower-case keys,
 * which feeds the frame cap, the upscaler state and the file facts. match_rules then deals the
 * entries out to the rules, and those of rules that apply are evaluated, softened where the advice
 * is by hand, and made into rows; the worker entry goes to its own check. The evaluators reach the
 * map and the upscaler state through a shared context, so both are filled in before the loop.
 */
#include "gamesettings/config_judgement.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/unicode.h"
#include "common/cfg_values.h"
#include "gamesettings/config_rules.h"
#include "gamesettings/fps_limits.h"
#include "gamesettings/render_worker_check.h"
#include "gamesettings/upscaler_state.h"

namespace vq::gamesettings {
namespace {

using base::Json;

// Written in lower case, because config_key_values lowers the keys of the map these are looked up
// in.
constexpr std::string_view kFactKeys[] = {
    "monitor",     "gpuname",     "lastusedgpu", "detectedfrequencyghz", "detectedmemoryamountmb",
    "windowwidth", "windowheight"};
// Rows whose advice the optimisation never applies: a warning becomes information.
constexpr std::string_view kHandOnlyRules[] = {"dlssmodel", "dlssmode", "aatech"};

// An entry that is no object, a missing field and a value that is not a string all give an empty
// text, so callers need no check of their own.
std::string text_field(const Json& entry, std::string_view key) {
  if (!entry.is_object()) return {};
  const auto found = entry.find(key);
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}
Json copy_field(const Json& entry, std::string_view key) {
  if (!entry.is_object()) return nullptr;
  const auto found = entry.find(key);
  return found != entry.end() ? *found : Json(nullptr);
}

// Each rule with the entries it takes; an entry belongs to the first rule in table order.
std::vector<std::vector<std::size_t>> match_rules(const std::vector<Json>& entries) {
  // Patterns and rules are paired by index, so both lists have to keep the same order.
  const std::vector<base::Pattern>& patterns = compiled_rule_patterns();
  std::vector<std::vector<std::size_t>> taken(config_rules().size());
  std::vector<std::string> claimed;
  for (std::size_t rule = 0; rule < patterns.size() && rule < taken.size(); ++rule) {
    for (std::optional<std::size_t> at = next_rule_match(entries, 0, claimed, patterns[rule]); at;
         at = next_rule_match(entries, *at + 1, claimed, patterns[rule])) {
      taken[rule].push_back(*at);
    }
    // Claims are added once the rule's scan is over and go by uid: entries sharing a uid can all
    // go to this rule, and later rules then pass over them.
    for (const std::size_t index : taken[rule]) claimed.push_back(text_field(entries[index], "uid"));
  }
  return taken;
}

bool vendor_counts(const ConfigRule& rule, const Json& check_context) {
  return rule_counts_for_vendor(rule, check_context);
}

RuleVerdict softened(const ConfigRule& rule, RuleVerdict verdict) {
  const bool hand_only = std::ranges::find(kHandOnlyRules, rule.id) != std::end(kHandOnlyRules);
  // A red or yellow verdict on "dlssmodel", for instance, turns gray with a longer note; a verdict
  // of another status passes unchanged.
  if (!hand_only || (verdict.status != "red" && verdict.status != "yellow")) return verdict;
  const std::string note = fmt::format(
      "{} Opcional: si quieres, cámbialo a mano en el juego; «Optimizar» no lo toca.", verdict.note);
  // Trimmed because an empty verdict note would leave a space at the front.
  return {"gray", std::string(base::trim_white_space(note))};
}

std::string row_detail(const ConfigRule& rule, const std::string& note, const std::string& uid) {
  std::string text(rule.explanation);
  if (!note.empty()) text = text.empty() ? note : text + " " + note;
  return std::string(base::trim_white_space(fmt::format("{}  [clave: {}]", text, uid)));
}

Json check_row(const ConfigRule& rule, const Json& entry, const RuleVerdict& verdict, bool shared,
               std::optional<double> cap) {
  const std::string uid = text_field(entry, "uid");
  Json row = Json::object();
  row["id"] = "cfg_" + uid;
  row["rule"] = rule.id;
  row["cat"] = kConfigCheckCategory;
  // The uid tells apart the rows of a rule that took several entries. The name is also the
  // snapshot key, where equal names would overwrite one another.
  row["name"] = shared ? fmt::format("{} · {}", rule.label, uid) : std::string(rule.label);
  row["status"] = verdict.status;
  row["value"] = copy_field(entry, "value");
  row["rec"] = rule.recommended;
  row["detail"] = row_detail(rule, verdict.note, uid);
  row["action"] = nullptr;
  row["desc"] = copy_field(entry, "desc");
  row["options"] = copy_field(entry, "options");
  if (rule.id == "fps") {
    row["capped"] = cap.has_value();
    row["cap_fps"] = cap ? Json(*cap) : Json(nullptr);
  }
  return row;
}

Json file_facts(const Json& cfg) {
  Json facts = Json::object();
  for (const std::string_view key : kFactKeys) {
    const auto found = cfg.find(key);
    if (found != cfg.end() && common::cfg_value_truthy(&*found)) facts[std::string(key)] = *found;
  }
  return facts;
}

}  // namespace

Json config_key_values(const std::vector<Json>& entries) {
  Json cfg = Json::object();
  for (const Json& entry : entries) {
    const std::string key = base::to_lower_utf8(text_field(entry, "key"));
    // Of two keys equal but for case, the first keeps its value and the later one is ignored.
    if (!cfg.contains(key)) cfg[key] = copy_field(entry, "value");
  }
  return cfg;
}

std::optional<std::size_t> next_rule_match(const std::vector<Json>& entries, std::size_t position,
                                           const std::vector<std::string>& claimed,
                                           const base::Pattern& pattern) {
  // The search includes `position` itself, so a caller going on after a hit passes its index plus
  // one.
  for (std::size_t i = position; i < entries.size(); ++i) {
    if (std::ranges::find(claimed, text_field(entries[i], "uid")) != claimed.end()) continue;
    if (pattern.found_in(base::to_lower_utf8(text_field(entries[i], "key")))) return i;
  }
  return std::nullopt;
}

void judge_config_entries(std::vector<Json> entries, const Json& check_context,
                          const std::optional<std::string>& dlss_mode_advice, Json& analysis) {
  const Json cfg = config_key_values(entries);
  // A context that is no object is replaced by an empty one, because the keys below can't be set
  // on, say, a string or a number.
  Json context = check_context.is_object() ? check_context : Json::object();
  context["cfg"] = cfg;
  const Json max_hz = copy_field(check_context, "max_hz");
  const std::optional<double> cap = fps_cap(entries, cfg);
  analysis["fps_cap"] = cap ? Json(*cap) : Json(nullptr);
  analysis["fps_cap_hints"] = fps_cap_hints(entries, cfg, max_hz);
  Json render = read_upscaler_state(cfg);
  // Has to be copied before the next line moves `render` away.
  context["upscaler"] = render["upscaler"];
  analysis["render"] = std::move(render);
  analysis["facts"] = file_facts(cfg);

  EvalContext evaluation{&context, dlss_mode_advice};
  const Json vendor_context = check_context.is_object() ? check_context : Json::object();
  const std::vector<std::vector<std::size_t>> taken = match_rules(entries);
  std::vector<Json> rows;
  Json worker = nullptr;
  Json snapshot = Json::object();
  for (std::size_t rule_index = 0; rule_index < taken.size(); ++rule_index) {
    const ConfigRule& rule = config_rules()[rule_index];
    // Matching is already done, so the entries of a rule for another vendor are not offered to
    // later rules: they get no row but stay in the entry list.
    if (taken[rule_index].empty() || !vendor_counts(rule, vendor_context)) continue;
    const bool shared = taken[rule_index].size() > 1;
    for (const std::size_t index : taken[rule_index]) {
      const Json& entry = entries[index];
      if (rule.id == "worker") {
        // The worker entry fills a field of its own instead of a row; with several, the last one
        // stays.
        worker = render_worker_check(entry, context);
        snapshot[std::string(rule.label)] = copy_field(entry, "value");
        continue;
      }
      evaluation.entry = &entry;
      const RuleVerdict verdict =
          softened(rule, rule_evaluator(rule)(text_field(entry, "value"), evaluation));
      Json row = check_row(rule, entry, verdict, shared, cap);
      snapshot[row["name"].get<std::string>()] = copy_field(entry, "value");
      rows.push_back(std::move(row));
    }
  }
  // The sort is stable, so rows of equal severity keep the order of the rule table.
  std::ranges::stable_sort(rows, severity_before);
  Json checks = Json::array();
  for (Json& row : rows) checks.push_back(std::move(row));
  Json list = Json::array();
  // The entries can be moved out only now: the loop above reads them by index, while rows and
  // snapshot hold copies.
  for (Json& entry : entries) list.push_back(std::move(entry));
  analysis["worker"] = std::move(worker);
  analysis["snapshot"] = std::move(snapshot);
  analysis["checks"] = std::move(checks);
  analysis["entries"] = std::move(list);
}

}  // namespace vq::gamesettings
