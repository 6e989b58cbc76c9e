// A finding of a capture's verdict (a level, the topic, a headline, why and what to do) and the
// orderings the verdict writes its lists in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace vq::verdict {

// Appends {level, area, title, detail, causes, fixes, sure} to `findings`.
void push_finding(base::Json& findings, std::string_view level, std::string_view area, std::string title,
                  std::string detail, std::vector<std::string> causes, std::vector<std::string> fixes,
                  bool sure);

struct FindingKey {
  std::uint8_t rank = 9;  // red 0, yellow 1, green 2, gray 3, anything else 9
  bool unsure = true;     // only `sure` = true makes a finding sure
  auto operator<=>(const FindingKey&) const = default;
};

FindingKey finding_order_key(const base::Json& finding);

// Most severe first, the sure ones before the unsure within a level, otherwise in append order.
void sort_findings(base::Json& findings);

// One background process over the capture's samples.
struct BackgroundRecord {
  std::string name;
  double load = 0;  // the sum while the samples are read, the average after
  double peak = 0;  // the largest memory seen
};

// The records of the samples' `bg_top` lists ([name, load, memory] each), names in order of first
// appearance, loads averaged over the samples that have a list.
std::vector<BackgroundRecord> background_records(const base::Json& samples);

// Heaviest average first; equal averages keep their first appearance.
void sort_by_background_load(std::vector<BackgroundRecord>& records);

// (name, peak) of the records, in their order, whose peak is at least 400, largest peak first.
std::vector<std::pair<std::string, double>> background_memory_pairs(
    const std::vector<BackgroundRecord>& records);

// Smallest first; NaN values go last.
void sort_for_median(std::vector<double>& values);

// The middle value, or the mean of the two middle ones; nothing for an empty list.
std::optional<double> median_of(std::vector<double> values);

}  // namespace vq::verdict
