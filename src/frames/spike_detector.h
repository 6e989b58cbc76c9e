// Frame-time spikes in a series of frames: how many, their probable cause, and whether they repeat at
// a regular period.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "base/json.h"

namespace vq::frames {

using OptionalSeries = std::span<const std::optional<double>>;

// {n, dur, per_10s, period, regular, sides, side, extra_ms, ft_ms, med, has_cw}. The optional series
// may be shorter than `ft`; a missing entry counts as absent.
base::Json detect_spikes(std::span<const double> ft, OptionalSeries gb, OptionalSeries cb, OptionalSeries cw);

// Median of the valid (present, finite, not negative) values at [first, end); nothing when fewer than
// half of the range are valid.
std::optional<double> median_valid(OptionalSeries series, std::size_t first, std::size_t end);

}  // namespace vq::frames
