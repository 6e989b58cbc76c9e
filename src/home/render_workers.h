// The render-thread card of the optimisation page: the RendererWorkerCount of the game's settings
// file, the value an optimisation writes, the range the file allows and the player's own choice.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "base/json.h"
#include "common/backend.h"

namespace vq::home {

struct RwcRange {
  std::int64_t low = 0;
  std::int64_t high = 16;
};

// What the card reads beside the optimisation state.
struct RwcSources {
  std::function<base::Json()> game_config_context;     // the settings file's analysis, or null
  std::function<base::Json()> list_game_config_files;  // its `sel` names the chosen game
  std::function<bool()> is_game_running;
};

// A value the player gave: a whole number that fits 64 signed bits; fractions and texts give nothing.
std::optional<std::int64_t> rwc_value_of(const base::Json* value);

// The range the file states for the setting; 0…16 when it states none.
RwcRange rwc_range(const base::Json& analysis);

// The player's choice for the analysed game (from `choices`, the state's rwc_choice) when it lies in
// the range, else the analysis's recommendation; nothing when neither exists.
std::optional<std::int64_t> rwc_recommendation(const base::Json& analysis, const base::Json& choices);

// The card: {has: false, file, game} without the setting, else every figure of it.
base::Json rwc_detail_of(const base::Json& analysis, const base::Json& choices, bool game_running);

base::Json rwc_detail(common::Backend& backend, const RwcSources& sources);

// GET /api/rwc_pick: {bf6: true} when Battlefield 6 is chosen, else the card.
base::Json rwc_status_json(common::Backend& backend, const RwcSources& sources);

// POST /api/rwc_pick {value}: stores the player's value, or clears it for the recommended one, a
// missing one or one that is not a whole number; answers the card with `ok`.
base::Json rwc_pick(common::Backend& backend, const RwcSources& sources, const base::Json& body);

}  // namespace vq::home
