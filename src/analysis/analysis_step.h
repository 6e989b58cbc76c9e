// The stage the running analysis is in, in the words the page shows while it waits.
#pragma once

#include <string>
#include <string_view>

namespace vq::analysis {

void set_analysis_step(std::string_view text);
std::string analysis_step();

}  // namespace vq::analysis
