// A machine profile as short labelled rows of text, and the hardware changes between two profiles
// found by comparing their rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::hardware {

struct SummaryRow {
  std::string label;
  base::Json text;  // a JSON text
};

std::vector<SummaryRow> system_summary(const base::Json& profile);

// {what, old, new} for every row that appeared, went away or changed.
base::Json hardware_changes(const base::Json& previous, const base::Json& current);

// A copy of the value when it is truthy, else {}.
base::Json or_empty_object(const base::Json& value);

// Adds or replaces (in place) the row; null, "" and [] add nothing.
void set_summary_row(std::vector<SummaryRow>& rows, std::string_view label, const base::Json& value);

// The display texts of the truthy values, joined.
std::string join_present(std::string_view separator, const std::vector<base::Json>& values);

}  // namespace vq::hardware
