// Hardware and BIOS advice drawn from the last system analysis, the installed memory and the last
// connection test: what to change on this PC, most gain for least money first. It only reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::checks {

// Appends {id, title, why, impact, cost, kind}.
void push_advice_item(base::Json& items, std::string_view id, std::string_view title, std::string_view why,
                      int impact, std::string_view cost, std::string_view kind);

// The row exists and its status is "red" or "yellow".
bool is_bad_status(const base::Json* row);

// Higher impact first; then cost "free", "low", "mid", any other text last.
bool advice_before(const base::Json& a, const base::Json& b);

// What the advice is made from.
struct AdviceFacts {
  base::Json rows = base::Json::array();  // the check rows of the last analysis
  std::optional<double> ram_gb;           // the installed memory, when known
  std::optional<double> bloat_ms;         // the ping rise under load of the last connection test
};

// {items (sorted), analyzed}: `analyzed` when there was at least one check row.
base::Json hardware_advice(const AdviceFacts& facts);

// The check rows of the back end's analysis of this run, else of analisis_guardado.json in the data
// folder; an empty array when neither has a `checks` array.
base::Json advice_rows();

// The reply of GET /api/asesor on this PC.
base::Json asesor_advice();

}  // namespace vq::checks
