// The tier names of processors and graphics cards by their score.
#pragma once

#include <string_view>

#include "ratings/model_scores.h"

namespace vq::ratings {

// "Entusiasta", "Gama alta", "Gama media-alta", "Gama media" or "Gama de entrada".
std::string_view tier_name(ScoreTable table, double score);

}  // namespace vq::ratings
