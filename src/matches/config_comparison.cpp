/*
 * Compares the configurations a game was played with and says which performed best.
 * compare_configs groups the matches by effective configuration, fills a result object for each
 * group from the matches that pass the map filter, picks the best value per metric among the
 * ranked groups, scores the groups against those values and writes remarks for the player. The
 * steps depend on each other through the group's `object`: counts and averages must be there
 * before ranking, scores before sorting, and the objects are moved into the reply only at the end.
 */
#include "matches/config_comparison.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "base/counted_text.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "base/stats.h"
#include "base/unicode.h"
#include "matches/config_changes.h"
#include "matches/map_table.h"
#include "matches/match_numbers.h"
#include "matches/match_tracking.h"

namespace vq::matches {
namespace {

// Weight and direction act separately. A direction of 0 keeps a metric out of the best values; a
// weight of 0 keeps it out of the score. The two temperatures have a direction but no weight, so
// they get a best value without influencing the ranking.
struct CompareMetric {
  std::string_view key;
  std::string_view label;
  double weight;
  int decimals;
  int direction;  // +1 higher is better, -1 lower is better, 0 not compared
  std::string_view unit;
};

// Matches have no such figure read here: group_metric derives it from the `low1` of the group's
// matches.
constexpr std::string_view kSpreadKey = "low1_sd";

// The order of this table is the order of the labels, the remarks and the metric rows in the
// reply. The weights add up to 12, the divisor of the score for a group that has a best-rated
// value in every weighted metric.
constexpr std::array kMetrics{
    CompareMetric{"low1", "1% low", 2.0, 0, +1, ""},
    CompareMetric{"stab", "Estabilidad", 2.0, 0, +1, " %"},
    CompareMetric{"hitch_min", "Tirones notorios/min", 2.0, 2, -1, ""},
    CompareMetric{"fps_avg", "FPS promedio", 1.0, 0, +1, ""},
    CompareMetric{"low01", "0.1% low", 1.0, 0, +1, ""},
    CompareMetric{"stut_min", "Picos de frametime/min", 1.0, 1, -1, ""},
    CompareMetric{"sat_avg", "Hilos saturados", 1.0, 1, -1, ""},
    CompareMetric{"cpu_lim", "Limitó el CPU", 0.5, 0, -1, " %"},
    CompareMetric{"e2e", "End-to-end", 1.0, 1, -1, " ms"},
    CompareMetric{kSpreadKey, "Variación del 1% low entre partidas", 0.5, 1, -1, ""},
    CompareMetric{"cpu_avg", "CPU total", 0.0, 0, 0, " %"},
    CompareMetric{"gpu_avg", "GPU", 0.0, 0, 0, " %"},
    CompareMetric{"cpu_t", "Temp. CPU máx.", 0.0, 0, -1, " °C"},
    CompareMetric{"gpu_t", "Temp. GPU máx.", 0.0, 0, -1, " °C"},
};

constexpr std::size_t kMostBestInLabels = 5;
// Metrics below this weight still count in the score but are left out of the texts, such as
// `cpu_lim` with 0.5.
constexpr double kMinorWeight = 1.0;
// Both gaps are in score points, where 100 points correspond to a full relative loss.
constexpr double kClearGap = 6.0;
constexpr double kSmallGap = 3.0;
constexpr double kCpuGapPoints = 4.0;
constexpr std::int64_t kEnoughMatches = 3;
// A difference between shares from 0 to 1, so 0.34 means 34 percentage points.
constexpr double kMapMixSpread = 0.34;
constexpr double kLeastDirectionDivisor = 0.3;

constexpr std::string_view kUnmarkedLabel = "sin marcar";
// A map the table does not know is counted under this word, never under its id.
constexpr std::string_view kUnknownMapLabel = "null";

// The matches are pointers into the state's document, so its match list must stay unchanged while
// groups are in use.
struct Group {
  std::int64_t num = 0;
  std::vector<const base::Json*> matches;  // oldest first
  base::Json configuration;
  base::Json object;
};

struct BestEntry {
  double value = 0;
  std::vector<std::int64_t> nums;
};

// Reads the finished object, so build_group_object must have run for the group.
std::optional<double> metric_value(const Group& group, std::string_view key) {
  return number_of(member_or_null(group.object, key));
}

bool contains(const std::vector<std::int64_t>& nums, std::int64_t num) {
  return std::find(nums.begin(), nums.end(), num) != nums.end();
}

// Averages a metric over the matches that have it; a match without the figure is left out instead
// of counting as zero. Null means there was nothing to average.
base::Json group_metric(std::span<const base::Json* const> filtered, std::string_view key) {
  std::vector<double> values;
  for (const base::Json* match : filtered) {
    const std::string_view source = key == kSpreadKey ? std::string_view("low1") : key;
    if (const std::optional<double> x = number_of(member_or_null(*match, source))) values.push_back(*x);
  }
  if (key == kSpreadKey) {
    // One match has no spread to measure.
    if (values.size() < 2) return nullptr;
    return round_to(base::mean_stdev(values), 1);
  }
  if (values.empty()) return nullptr;
  // Best values and scores are computed from this rounded figure, so 60.001 and 60.004 both become
  // 60 and tie.
  return round_to(base::compensated_sum(values) / static_cast<double>(values.size()), 2);
}

// The key's spelling may vary in case, so the keys are walked in search of a lower-case match and
// the first one wins.
base::Json renderer_worker_count(const base::Json& configuration) {
  if (!configuration.is_object()) return nullptr;
  for (const auto& [key, value] : configuration.items()) {
    if (base::to_lower_utf8(key) == "rendererworkercount") return value;
  }
  return nullptr;
}

// The key under which a match is counted in `maps`: a fixed word without a map, the table's label
// for a known one, another fixed word for an unknown one. Different maps sharing a label are
// counted together.
std::string count_label(const base::Json& match) {
  const base::Json& map = member_or_null(match, "map");
  if (!base::json_truthy(map)) return std::string(kUnmarkedLabel);
  return map_label(map).value_or(std::string(kUnknownMapLabel));
}

// The map filter affects `n`, `ids`, `maps`, `framegen` and the metrics; `n_all`, `rwc` and
// `changes` describe the whole group. A group left without matches by the filter still gets its
// object, with `n` at 0 and null metrics.
void build_group_object(MainState& state, Group& group, const Group* previous, const base::Json& map_filter) {
  std::vector<const base::Json*> filtered;
  for (const base::Json* match : group.matches) {
    if (passes_map_filter(*match, map_filter)) filtered.push_back(match);
  }
  base::Json ids = base::Json::array();
  for (auto it = filtered.rbegin(); it != filtered.rend(); ++it) ids.push_back(member_or_null(**it, "id"));
  bool framegen = false;
  base::Json maps = base::Json::object();
  for (const base::Json* match : filtered) {
    // A single match with frame generation marks the whole group.
    framegen = framegen || base::json_truthy(member_or_null(*match, "framegen"));
    const std::string label = count_label(*match);
    maps[label] = maps.value(label, 0) + 1;
  }
  base::Json& object = group.object;
  object = base::Json::object();
  object["num"] = group.num;
  object["n"] = filtered.size();
  object["n_all"] = group.matches.size();
  object["ids"] = std::move(ids);
  object["first"] = member_or_null(*group.matches.front(), "when");
  object["last"] = member_or_null(*group.matches.back(), "when");
  object["rwc"] = renderer_worker_count(group.configuration);
  object["framegen"] = framegen;
  // Compared with the group numbered just before; the first has none and gets an empty list. The
  // list is not limited, because grouped matches have a full configuration by construction.
  object["changes"] = previous
                          ? config_changes(state, *previous->matches.front(), *group.matches.front(), false)
                          : base::Json::array();
  object["maps"] = std::move(maps);
  for (const CompareMetric& metric : kMetrics)
    object[std::string(metric.key)] = group_metric(filtered, metric.key);
}

// The number of matches that passed the map filter, not the size of the whole group.
std::int64_t group_size(const Group& group) { return group.object["n"].get<std::int64_t>(); }

// Finds the best value of each metric that has a direction, together with every candidate that
// reaches it.
std::map<std::string_view, BestEntry> best_values(const std::vector<Group*>& candidates) {
  std::map<std::string_view, BestEntry> best;
  for (const CompareMetric& metric : kMetrics) {
    if (metric.direction == 0) continue;
    std::vector<std::pair<double, std::int64_t>> values;
    for (const Group* group : candidates) {
      if (const std::optional<double> v = metric_value(*group, metric.key))
        values.emplace_back(*v, group->num);
    }
    // A best value needs at least two groups to compare; otherwise the metric gets no entry and
    // also drops out of the score and the remarks.
    if (values.size() < 2) continue;
    std::optional<double> top;
    for (const auto& [value, num] : values) {
      // Comparisons with NaN are false, so one taken as the first value could not be replaced by a
      // real one.
      if (std::isnan(value)) continue;
      if (!top || (metric.direction > 0 ? value > *top : value < *top)) top = value;
    }
    if (!top) continue;
    BestEntry entry{*top, {}};
    for (const auto& [value, num] : values) {
      // Exact equality works because `top` is one of these same values; ties list all their
      // groups.
      if (value == *top) entry.nums.push_back(num);
    }
    best.emplace(metric.key, std::move(entry));
  }
  return best;
}

// The relative distance from the best value: 0 for the best itself, negative for the rest, and no
// lower than -1. Higher is better: 90 against 100 gives -0.1. Lower is better: 20 against 15 gives
// -5/20, or -0.25.
double score_term(int direction, double v, double b) {
  if (direction > 0) return b == 0 ? 0.0 : std::max((v - b) / b, -1.0);
  // Dividing by the larger value keeps a best of 0 usable, and the floor of 0.3 softens tiny
  // differences: 0.1 against 0 gives about -0.33 instead of -1.
  return std::max(-(v - b) / std::max(std::max(v, b), kLeastDirectionDivisor), -1.0);
}

// Writes a weighted mean of the distances into each candidate's object. Only metrics the group has
// are counted in the divisor, so a missing figure is no penalty. Terms of -0.1 with weight 2 and
// -0.25 with weight 1 give -0.45/3, a score of -15.
void score_candidates(const std::vector<Group*>& candidates,
                      const std::map<std::string_view, BestEntry>& best) {
  for (Group* group : candidates) {
    double weighted = 0;
    double weights = 0;
    for (const CompareMetric& metric : kMetrics) {
      const auto entry = best.find(metric.key);
      const std::optional<double> v = metric_value(*group, metric.key);
      if (metric.weight == 0 || entry == best.end() || !v) continue;
      weighted += score_term(metric.direction, *v, entry->second.value) * metric.weight;
      weights += metric.weight;
    }
    // Without a usable metric the score is null, and by_score then leaves the group out.
    group->object["score"] = weights != 0 ? round_to(weighted / weights * 100.0, 1) : base::Json();
  }
}

std::string joined_nums(const std::vector<std::int64_t>& nums) {
  std::string text;
  for (const std::int64_t num : nums) {
    if (!text.empty()) text += " y ";
    text += std::to_string(num);
  }
  return text;
}

// Ties count too, so a configuration is also named best in metrics it shares with another. The
// result is empty when there are none, and the sentence around it still reads well.
std::string best_in_text(const std::map<std::string_view, BestEntry>& best, std::int64_t top) {
  std::vector<std::string_view> labels;
  for (const CompareMetric& metric : kMetrics) {
    if (labels.size() >= kMostBestInLabels) break;
    const auto entry = best.find(metric.key);
    if (metric.weight >= kMinorWeight && entry != best.end() && contains(entry->second.nums, top))
      labels.push_back(metric.label);
  }
  if (labels.empty()) return {};
  return fmt::format(" · la mejor en {}", fmt::join(labels, ", "));
}

// Explains the ranking of the two highest groups. Both must have a number as score, which by_score
// guarantees; reading a null as a double would throw.
void ranking_lines(base::Json& lines, const Group& top, const Group& second,
                   const std::vector<Group*>& candidates, const std::map<std::string_view, BestEntry>& best) {
  const std::int64_t top_n = group_size(top);
  // Not negative, since the groups arrive sorted. Scores of -2 and -9 give a gap of 7: clear, but
  // the confidence is clear only from three matches on, probable with two and preliminary with
  // one.
  const double gap = top.object["score"].get<double>() - second.object["score"].get<double>();
  const char* gap_word = gap >= kClearGap ? "clara" : gap >= kSmallGap ? "pequeña" : "muy pequeña";
  const char* confidence = gap >= kClearGap && top_n >= 3   ? "clara"
                           : gap >= kSmallGap && top_n >= 2 ? "probable"
                                                            : "preliminar";
  push_line(
      lines, "green",
      // One text for one match and one for several, so that each has its own English.
      top_n == 1
          ? fmt::format("Mejor rendimiento: Configuración {} (1 partida){}. Diferencia con la segunda mejor "
                        "(Configuración {}): {} · confianza {}.",
                        top.num, best_in_text(best, top.num), base::py_str_exact(second.object["num"]),
                        gap_word, confidence)
          : fmt::format("Mejor rendimiento: Configuración {} ({} partidas){}. Diferencia con la segunda "
                        "mejor (Configuración {}): {} · confianza {}.",
                        top.num, top_n, best_in_text(best, top.num), base::py_str_exact(second.object["num"]),
                        gap_word, confidence));

  for (const CompareMetric& metric : kMetrics) {
    const auto entry = best.find(metric.key);
    if (entry == best.end() || metric.weight < kMinorWeight || metric.key == kSpreadKey) continue;
    const Group* worst = nullptr;
    double worst_product = 0;
    for (const Group* group : candidates) {
      const std::optional<double> v = metric_value(*group, metric.key);
      if (!v) continue;
      // Multiplying by the direction makes the smallest product the worst in both cases: 3
      // stutters become -3, which lies below the -1 of a single one. Metrics without direction
      // have no entry in `best` and were skipped above.
      const double product = *v * metric.direction;
      if (!worst || product < worst_product) {
        worst = group;
        worst_product = product;
      }
    }
    // When the worst is also among the best, the candidates are level and there is nothing to
    // contrast.
    if (!worst || contains(entry->second.nums, worst->num)) continue;
    push_line(
        lines, "info",
        fmt::format("{}: mejor con la Configuración {} ({}{}) · la peor fue la {} ({}{}).", metric.label,
                    joined_nums(entry->second.nums), decimals_text(entry->second.value, metric.decimals),
                    metric.unit, base::py_str_exact(worst->object["num"]),
                    decimals_text(*metric_value(*worst, metric.key), metric.decimals), metric.unit));
  }

  const std::optional<double> top_cpu = metric_value(top, "cpu_avg");
  const std::optional<double> second_cpu = metric_value(second, "cpu_avg");
  // The top group must exceed the other by more than 4 points: 62 against 57 is explained, 61
  // against 57 is not.
  if (top_cpu && second_cpu && *top_cpu > *second_cpu + kCpuGapPoints) {
    push_line(lines, "info",
              fmt::format(
                  "La Configuración {} usó más CPU ({} % contra {} %): es normal cuando el juego reparte el "
                  "trabajo en más hilos; lo que importa es que el 1% low suba y los hilos saturados bajen.",
                  top.num, decimals_text(*top_cpu, 0), decimals_text(*second_cpu, 0)));
  }
  if (!(top_n >= kEnoughMatches && group_size(second) >= kEnoughMatches)) {
    push_line(
        lines, "yellow",
        "Juega al menos 3 partidas con cada configuración: entre una partida y otra hay diferencias normales "
        "(zona del mapa, cuántos jugadores, el servidor) que con pocas partidas pesan mucho.");
  }
}

// Works on labels because the counts in `maps` are kept by label, not by map id. The generic label
// for a large map is accepted before the table is searched.
bool is_large_label(std::string_view label) {
  if (label == "Mapa grande") return true;
  for (const MapEntry& entry : map_table()) {
    if (entry.size == "grande" && entry.label == label) return true;
  }
  return false;
}

void map_mix_line(base::Json& lines, const std::vector<const Group*>& valid, const base::Json& map_filter) {
  // A filter on one map or size already makes the mixes comparable, and a single group has nothing
  // to be compared with. This also ensures that the two optionals below are filled.
  if ((base::json_truthy(map_filter) && map_filter != "all") || valid.size() <= 1) return;
  std::optional<double> lowest;
  std::optional<double> highest;
  std::int64_t unmarked = 0;
  for (const Group* group : valid) {
    double total = 0;
    double large = 0;
    for (const auto& [label, count] : group->object["maps"].items()) {
      const double c = count.get<double>();
      total += c;
      if (is_large_label(label)) large += c;
      if (label == kUnmarkedLabel) unmarked += count.get<std::int64_t>();
    }
    // The share of matches on large maps. Three of four against one of four is 0.75 against 0.25,
    // and that gap of 0.5 brings the warning.
    const double share = total == 0 ? 0.0 : large / total;
    lowest = lowest ? std::min(*lowest, share) : share;
    highest = highest ? std::max(*highest, share) : share;
  }
  // The remark on unmarked matches appears only when the mixes are close enough; the warning takes
  // its place otherwise.
  if (*highest - *lowest > kMapMixSpread) {
    push_line(
        lines, "yellow",
        "Las configuraciones tienen mezclas de mapas distintas (unas más partidas en mapa grande que otras): "
        "filtra por mapa para que la comparación sea justa, sobre todo en FPS promedio.");
  } else if (unmarked > 0) {
    push_line(lines, "info",
              fmt::format("{}: márcalo para poder filtrar y comparar solo un mapa.",
                          base::counted_text(unmarked, "1 partida sin mapa marcado",
                                             "{} partidas sin mapa marcado")));
  }
}

// Groups are told apart by their mark alone, so one with frame generation in some of its matches
// counts as having it.
void frame_generation_line(base::Json& lines, const std::vector<const Group*>& valid) {
  bool with = false;
  bool without = false;
  for (const Group* group : valid) {
    (group->object["framegen"].get<bool>() ? with : without) = true;
  }
  if (with && without) {
    push_line(
        lines, "yellow",
        "Algunas configuraciones tienen generación de fotogramas y otras no: su FPS promedio incluye cuadros "
        "inventados; compara 1% low, estabilidad y tirones.");
  }
}

// Lists the maps of all the game's matches, including those without a configuration or outside the
// current filter, so the choice of filters does not shrink. The set removes duplicates and sorts
// by id; a map the table does not know gets a null name.
base::Json played_maps(const std::vector<const base::Json*>& game_list) {
  std::set<std::string> texts;
  for (const base::Json* match : game_list) {
    const base::Json& map = member_or_null(*match, "map");
    if (base::json_truthy(map)) texts.insert(base::py_str_exact(map));
  }
  base::Json maps = base::Json::array();
  for (const std::string& text : texts) {
    const std::optional<std::string> label = map_label(base::Json(text));
    maps.push_back(base::Json{{"id", text}, {"name", label ? base::Json(*label) : base::Json()}});
  }
  return maps;
}

// The game's matches, oldest first as the store keeps them.
std::vector<const base::Json*> matches_of_game(const MainState& state, const base::Json& game) {
  std::vector<const base::Json*> game_list;
  const base::Json& matches = member_or_null(state.document, "matches");
  if (matches.is_array()) {
    for (const base::Json& match : matches) {
      if (base::json_values_equal(member_or_null(match, "game"), game)) game_list.push_back(&match);
    }
  }
  return game_list;
}

struct Grouping {
  std::vector<Group> groups;   // numbered from 1, the configuration of the newest match first
  std::size_t configured = 0;  // the matches whose configuration is known
};

// The matches that have a configuration, grouped by it from the newest match back.
Grouping group_by_configuration(MainState& state, const std::vector<const base::Json*>& game_list) {
  Grouping grouping;
  std::vector<Group>& groups = grouping.groups;
  // Holds positions, not pointers, because adding to `groups` can move its elements.
  std::map<std::string, std::size_t> group_of_signature;
  for (auto it = game_list.rbegin(); it != game_list.rend(); ++it) {
    std::optional<base::Json> configuration = effective_config(state, **it);
    // Matches left out here are the ones the reply counts as `legacy`.
    if (!configuration) continue;
    ++grouping.configured;
    // Computed without the noisy keys, so matches that differ only in those fall into the same
    // group.
    const std::string signature = config_signature_text(*configuration);
    const auto found = group_of_signature.find(signature);
    if (found != group_of_signature.end()) {
      groups[found->second].matches.push_back(*it);
      continue;
    }
    group_of_signature.emplace(signature, groups.size());
    Group group;
    group.num = static_cast<std::int64_t>(groups.size()) + 1;
    group.matches.push_back(*it);
    group.configuration = std::move(*configuration);
    groups.push_back(std::move(group));
  }
  return grouping;
}

// The groups that are ranked: those of two matches or more when there is one, else every played one.
std::vector<Group*> ranking_candidates(std::vector<Group>& groups) {
  bool some_multiple = false;
  for (const Group& group : groups) some_multiple = some_multiple || group_size(group) > 1;
  // One match alone is weak evidence, so single-match groups leave the ranking as soon as another
  // group has two. Groups emptied by the filter stay out either way, as the minimum is at least 1.
  const std::int64_t least = some_multiple ? 2 : 1;
  std::vector<Group*> candidates;
  for (Group& group : groups) {
    if (group_size(group) >= least) candidates.push_back(&group);
  }
  return candidates;
}

// The candidates that have a score, the highest first.
std::vector<Group*> by_score(const std::vector<Group*>& candidates) {
  std::vector<Group*> scored;
  for (Group* group : candidates) {
    if (!group->object["score"].is_null()) scored.push_back(group);
  }
  // Equal scores keep the order of the groups, so the lower number goes first.
  std::stable_sort(scored.begin(), scored.end(), [](const Group* a, const Group* b) {
    return a->object["score"].get<double>() > b->object["score"].get<double>();
  });
  return scored;
}

base::Json best_object(const std::map<std::string_view, BestEntry>& best) {
  base::Json object = base::Json::object();
  for (const CompareMetric& metric : kMetrics) {
    const auto entry = best.find(metric.key);
    if (entry == best.end()) continue;
    object[std::string(metric.key)] =
        base::Json{{"value", base::json_number(entry->second.value)}, {"nums", entry->second.nums}};
  }
  return object;
}

base::Json metric_rows() {
  base::Json rows = base::Json::array();
  for (const CompareMetric& metric : kMetrics) {
    rows.push_back(base::Json{{"k", metric.key},
                              {"name", metric.label},
                              {"d", metric.direction},
                              {"dec", metric.decimals},
                              {"u", metric.unit}});
  }
  return rows;
}

}  // namespace

// Decides whether a match counts under the chosen filter. Anything but a text, an empty text and
// "all" let every match through; "none" selects matches without a map, the two size words compare
// the map's size class, and any other text must equal the map's id exactly.
bool passes_map_filter(const base::Json& match, const base::Json& map_filter) {
  if (!map_filter.is_string()) return true;
  const std::string& filter = map_filter.get_ref<const std::string&>();
  const base::Json& map = member_or_null(match, "map");
  if (filter.empty() || filter == "all") return true;
  if (filter == "none") return !base::json_truthy(map);
  if (filter == "chico" || filter == "grande") return map_size_class(map) == filter;
  return map.is_string() && map.get_ref<const std::string&>() == filter;
}

// Builds the whole comparison for one game. The state can't be const because effective_config may
// renew its cache of noisy keys; the document itself is only read.
base::Json compare_configs(MainState& state, const base::Json& game, const base::Json& map_filter) {
  const std::vector<const base::Json*> game_list = matches_of_game(state, game);
  Grouping grouping = group_by_configuration(state, game_list);
  std::vector<Group>& groups = grouping.groups;
  for (std::size_t i = 0; i < groups.size(); ++i)
    build_group_object(state, groups[i], i > 0 ? &groups[i - 1] : nullptr, map_filter);

  std::vector<const Group*> valid;
  for (const Group& group : groups) {
    if (group_size(group) > 0) valid.push_back(&group);
  }
  const std::vector<Group*> candidates = ranking_candidates(groups);
  const std::map<std::string_view, BestEntry> best = best_values(candidates);
  score_candidates(candidates, best);
  const std::vector<Group*> scored = by_score(candidates);

  base::Json lines = base::Json::array();
  // Stays null when fewer than two groups have a score, since there is then no winner to name.
  base::Json win;
  if (scored.size() >= 2) {
    win = scored[0]->num;
    ranking_lines(lines, *scored[0], *scored[1], candidates, best);
  } else if (valid.size() == 1) {
    // Reached only without a ranking and with exactly one group played under the filter; several
    // groups without scores get no such remark.
    push_line(
        lines, "info",
        "Todas estas partidas usan la misma configuración. Cambia algo en el juego (o en el archivo) y juega "
        "unas partidas más para compararlas.");
  }
  map_mix_line(lines, valid, map_filter);
  frame_generation_line(lines, valid);

  base::Json group_objects = base::Json::array();
  // Empties the groups' objects, so everything that reads counts, metrics or scores has to come
  // before this. The entries of `best` hold their own copies of values and numbers and can still
  // be used.
  for (Group& group : groups) group_objects.push_back(std::move(group.object));

  base::Json result = base::Json::object();
  result["groups"] = std::move(group_objects);
  result["best"] = best_object(best);
  result["win"] = std::move(win);
  result["lines"] = std::move(lines);
  // The configured matches are a subset of the list, so this unsigned subtraction can't wrap.
  result["legacy"] = game_list.size() - grouping.configured;
  result["mapf"] = base::json_truthy(map_filter) ? map_filter : base::Json("all");
  result["maps"] = played_maps(game_list);
  result["metrics"] = metric_rows();
  return result;
}

}  // namespace vq::matches
