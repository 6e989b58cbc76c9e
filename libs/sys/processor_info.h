// The processor topology as Windows reports it: the raw records of
// GetLogicalProcessorInformationEx(RelationAll), left to the caller to read.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vq::sys {

// The buffer as the second call filled it (its returned length, at most the first call's size);
// nothing when the size query gives 0 or the call fails.
std::optional<std::vector<std::uint8_t>> read_processor_info();

}  // namespace vq::sys
