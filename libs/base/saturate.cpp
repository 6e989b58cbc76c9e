// saturate.h is header-only; this unit keeps the folder's one-header-one-source layout and checks
// the conversions at compile time.
#include "base/saturate.h"

namespace vq::base {

static_assert(saturate_cast<std::int8_t>(300.0) == 127);
static_assert(saturate_cast<std::int8_t>(-300.0) == -128);
static_assert(saturate_cast<std::uint8_t>(-1.0) == 0);
static_assert(saturate_cast<std::int32_t>(-2.9) == -2);

}  // namespace vq::base
