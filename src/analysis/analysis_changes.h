// What changed between the analysis found on disk and the first one of this run, as the page lists it.
#pragma once

#include <string>

#include "base/json.h"

namespace vq::analysis {

// "Bien", "Revisar", "Problema", "Informativo", "A mano"; any other value as Python shows it.
std::string status_label(const base::Json& status);

// [{what, old, new, status}] over the rows of both results, the previous result's ids first.
base::Json analysis_changes(const base::Json& previous, const base::Json& current);

}  // namespace vq::analysis
