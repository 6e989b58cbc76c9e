// The efficiency cores as an affinity mask of processor group 0, for processes whose affinity is
// set directly (their saved mask is put back the same way).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vq::sys {

// From a GetSystemCpuSetInformation buffer: the logical processors of group 0 in the lowest
// efficiency class, when there is more than one class; 0 otherwise.
std::uint64_t parse_efficiency_mask(const unsigned char* data, std::size_t length);

// This machine's, read once; 0 without efficiency cores.
std::uint64_t efficiency_affinity_mask();

}  // namespace vq::sys
