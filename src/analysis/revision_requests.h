// Requests for a new analysis that other parts of the program raise as a flag, taken by the engine.
#pragma once

namespace vq::analysis {

// When a new DLSS measurement asked for one since the last call: logs it and starts the analysis.
void take_dlss_revision_request();

}  // namespace vq::analysis
