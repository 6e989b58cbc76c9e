// Which processes load the graphics card: the sampler's rows scaled to the card's own use, busiest
// first, the six busiest published with the game always among them when it uses the card.
#pragma once

#include <optional>
#include <vector>

#include "base/json.h"
#include "engine/game_targets.h"
#include "sys/gpu_process_load.h"

namespace vq::engine {

struct GpuLists {
  base::Json top = base::Json::array();  // at most six rows, published as `gpu_top`
  base::Json all = base::Json::array();  // every row, in the same order
};

// `card_util` is the card's total use in percent, when the sensors read it.
GpuLists gpu_lists(std::vector<sys::GpuProcessRow> rows, std::optional<double> card_util,
                   const std::optional<CaptureTarget>& game);

}  // namespace vq::engine
