/*
 * Builds the findings of a verdict, orders them by severity, and condenses a capture's samples
 * into per-program background records and medians. The sorts are stable, so ties keep the order in
 * which the items were appended or first seen. Background records are read first with their loads
 * already averaged, and the load and memory rankings then work on that result. JSON of an
 * unexpected shape is skipped or ranked last instead of stopping the work.
 */
#include "verdict/finding.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"

namespace vq::verdict {
namespace {

constexpr double kBackgroundMemoryFloor = 400;

std::uint8_t level_rank(const base::Json* level) {
  const std::optional<std::string_view> text = base::json_text(level);
  if (!text) return 9;
  if (*text == "red") return 0;
  if (*text == "yellow") return 1;
  if (*text == "green") return 2;
  if (*text == "gray") return 3;
  return 9;
}

base::Json text_array(std::vector<std::string> texts) {
  base::Json array = base::Json::array();
  for (std::string& text : texts) array.push_back(std::move(text));
  return array;
}

}  // namespace

void push_finding(base::Json& findings, std::string_view level, std::string_view area, std::string title,
                  std::string detail, std::vector<std::string> causes, std::vector<std::string> fixes,
                  bool sure) {
  findings.push_back(base::Json{{"level", level},
                                {"area", area},
                                {"title", std::move(title)},
                                {"detail", std::move(detail)},
                                {"causes", text_array(std::move(causes))},
                                {"fixes", text_array(std::move(fixes))},
                                {"sure", sure}});
}

// The level is compared before the sureness: an unsure red, {0, true}, still comes before a sure
// yellow, {1, false}. Something that is not an object takes the default key {9, true} and ends up
// last.
FindingKey finding_order_key(const base::Json& finding) {
  if (!finding.is_object()) return {};
  return {level_rank(base::json_member(finding, "level")),
          base::json_bool(base::json_member(finding, "sure")) != true};
}

// The elements are moved into a vector, sorted there and moved back into a fresh array. Anything
// but an array is left untouched.
void sort_findings(base::Json& findings) {
  if (!findings.is_array()) return;
  std::vector<base::Json> ordered(std::make_move_iterator(findings.begin()),
                                  std::make_move_iterator(findings.end()));
  std::stable_sort(ordered.begin(), ordered.end(), [](const base::Json& a, const base::Json& b) {
    return finding_order_key(a) < finding_order_key(b);
  });
  findings = base::Json::array();
  for (base::Json& finding : ordered) findings.push_back(std::move(finding));
}

std::vector<BackgroundRecord> background_records(const base::Json& samples) {
  std::vector<BackgroundRecord> records;
  std::size_t with_list = 0;
  if (samples.is_array()) {
    for (const base::Json& sample : samples) {
      const base::Json* top = base::json_member(sample, "bg_top");
      if (!top || !base::json_truthy(*top)) continue;
      // The divisor for the averages counts samples with a list, not samples naming the program: a
      // load of 6 in one of three such samples averages 2.
      ++with_list;
      if (!top->is_array()) continue;
      for (const base::Json& entry : *top) {
        if (!entry.is_array() || entry.empty()) continue;
        const std::string name = base::py_str(entry[0]);
        auto record =
            std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.name == name; });
        // Inserting may move the vector's storage, so the iterator is taken from what insert
        // returns.
        if (record == records.end()) record = records.insert(records.end(), BackgroundRecord{name});
        record->load += base::json_double(base::json_element(entry, 1)).value_or(0);
        record->peak = std::max(record->peak, base::json_double(base::json_element(entry, 2)).value_or(0));
      }
    }
  }
  const double count = static_cast<double>(std::max<std::size_t>(with_list, 1));
  for (BackgroundRecord& record : records) record.load /= count;
  return records;
}

void sort_by_background_load(std::vector<BackgroundRecord>& records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const BackgroundRecord& a, const BackgroundRecord& b) { return a.load > b.load; });
}

std::vector<std::pair<std::string, double>> background_memory_pairs(
    const std::vector<BackgroundRecord>& records) {
  std::vector<std::pair<std::string, double>> pairs;
  for (const BackgroundRecord& record : records) {
    if (record.peak >= kBackgroundMemoryFloor) pairs.emplace_back(record.name, record.peak);
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return pairs;
}

void sort_for_median(std::vector<double>& values) {
  std::stable_sort(values.begin(), values.end(), [](double a, double b) {
    // A plain < is not a valid sort order once NaN is present; placing NaN after every number
    // keeps it one.
    if (std::isnan(a)) return false;
    return std::isnan(b) || a < b;
  });
}

std::optional<double> median_of(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  // Selection places the middle values as the sort would, in linear time; only zeros, whose sign
  // the sort's order of equal values decides, take the sort.
  const auto nan_last = [](double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); };
  // For {4, 1, 3, 2} mid is 2: selection puts 3 there with 1 and 2 before it in some order, the
  // largest of those is 2, and the median is 2.5.
  const auto mid = static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), values.begin() + mid, values.end(), nan_last);
  const double upper = values[static_cast<std::size_t>(mid)];
  const double lower =
      values.size() % 2 == 1 ? upper : *std::max_element(values.begin(), values.begin() + mid, nan_last);
  if (upper != 0 && lower != 0) return values.size() % 2 == 1 ? upper : (lower + upper) / 2;
  sort_for_median(values);
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

}  // namespace vq::verdict
