/*
 * Runs one analysis pass from start to end: the checks give a raw JSON object, and the later steps
 * complete that one `result` in place, each building on what the earlier ones left there. The
 * ignore marks come after the other steps on the rows, so that added rows can be marked too.
 * Facts, info and frame limits are handed to the live side before the result itself is saved and
 * published.
 */
#include "analysis/analysis_builder.h"

#include <cmath>
#include <filesystem>

#include "analysis/analysis_step.h"
#include "analysis/bf6_settings_rows.h"
#include "analysis/game_config_choice.h"
#include "analysis/ignore_marks.h"
#include "analysis/render_workers_row.h"
#include "base/file_path.h"
#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "core/state_files.h"

namespace vq::analysis {
namespace {

using common::Backend;

constexpr std::string_view kDefaultProfile = "competitivo";

// The folder of the game executable the engine follows, when its path is known.
std::optional<std::string> game_folder(Backend& backend) {
  const auto game = backend.live->current_game.lock();
  if (!game->has_value() || !(*game)->path) return std::nullopt;
  return base::path_to_utf8(base::path_from_utf8(*(*game)->path).parent_path());
}

using base::member_or_null;

base::Json optimize_value(Backend& backend, const AnalysisSetup& setup, std::string_view key) {
  return setup.optimize.get ? setup.optimize.get(backend, key) : base::Json(nullptr);
}

// A stored value that is not a text counts as the default, and without a resolver the default is
// used whatever is stored. `checks` is made an array first, as the resolver and the later row
// steps work on it in place.
void resolve_rows_profile(Backend& backend, const AnalysisSetup& setup, base::Json& result) {
  const base::Json stored = optimize_value(backend, setup, "profile");
  const std::string wanted = stored.is_string() ? stored.get<std::string>() : std::string(kDefaultProfile);
  if (!result["checks"].is_array()) result["checks"] = base::Json::array();
  // Held apart until the resolver is done: adding `profile` to `result` may move `checks`.
  const std::string profile =
      setup.resolve_profile ? setup.resolve_profile(result["checks"], wanted) : std::string(kDefaultProfile);
  result["profile"] = profile;
}

// Without a balance, or with empty `args`, there is nothing to correct and `info` stays as the
// checks made it.
void calibrate(Backend& backend, const AnalysisSetup& setup, base::Json& info) {
  const base::Json* args = base::json_member(base::json_member(info, "balance"), "args");
  if (args == nullptr || !base::json_truthy(*args) || !setup.calibrate_balance) return;
  setup.calibrate_balance(backend, info);
}

// JSON has no infinity or NaN, so those become null; -5 becomes 0, as does a missing clock.
base::Json time_now(const AnalysisSetup& setup) {
  const double now = setup.unix_now ? setup.unix_now() : 0.0;
  if (!std::isfinite(now)) return nullptr;
  return now < 0 ? 0.0 : now;
}

// The result in the key order of the saved file.
base::Json ordered_result(base::Json& raw) {
  // The three leading keys are present as null even when the checks left them out: {time, info}
  // becomes {checks: null, info, categories: null, time}. The other values are moved, so `raw` is
  // used up.
  base::Json result = base::Json::object();
  for (const char* key : {"checks", "info", "categories"}) result[key] = member_or_null(raw, key);
  for (auto it = raw.begin(); it != raw.end(); ++it) {
    if (!result.contains(it.key())) result[it.key()] = std::move(it.value());
  }
  return result;
}

}  // namespace

// Of displays with 60 and 144 Hz, the second one primary, `max_hz` is 144; with none primary it is
// 60, and with no displays null.
base::Json analysis_facts(const base::Json& info) {
  const base::Json* displays = base::json_array(base::json_member(info, "displays"));
  const base::Json* display = nullptr;
  if (displays != nullptr) {
    for (const base::Json& each : *displays) {
      if (base::json_bool(base::json_member(each, "primary")) == true) {
        display = &each;
        break;
      }
    }
    if (display == nullptr && !displays->empty()) display = &displays->front();
  }
  base::Json facts = base::Json::object();
  facts["max_hz"] = display != nullptr ? member_or_null(*display, "max_hz") : base::Json(nullptr);
  facts["cpu_base_mhz"] = member_or_null(info, "cpu_base_mhz");
  facts["cpu"] = member_or_null(info, "cpu");
  facts["gateway"] = member_or_null(info, "gateway");
  return facts;
}

// The name stays empty when no option has the chosen id; the first match wins.
base::Json opt_game_of(const base::Json& choice, bool bf6) {
  const base::Json sel = member_or_null(choice, "sel");
  base::Json name = "";
  if (const base::Json* options = base::json_array(base::json_member(choice, "options"))) {
    for (const base::Json& entry : *options) {
      if (base::json_values_equal(member_or_null(entry, "id"), sel)) {
        name = member_or_null(entry, "name");
        break;
      }
    }
  }
  base::Json game = base::Json::object();
  game["id"] = sel;
  game["name"] = std::move(name);
  game["bf6"] = bf6;
  return game;
}

// A missing list of hints still replaces the earlier one, so no limit of a former pass stays.
// `nv_vsync` true wins outright; otherwise `game_vsync` decides, so false with true gives true,
// and neither gives false.
void hand_frame_limits(frames::FrameHub& hub, const base::Json& info) {
  std::vector<base::Json> hints;
  if (const base::Json* listed = base::json_array(base::json_member(info, "fps_cap_hints"))) {
    hints.assign(listed->begin(), listed->end());
  }
  *hub.cap_hints.lock() = std::move(hints);
  const base::Json* caps = base::json_member(info, "fps_caps");
  bool vsync = false;
  if (base::json_bool(base::json_member(caps, "nv_vsync")) == true) {
    vsync = true;
  } else if (const std::optional<bool> game = base::json_bool(base::json_member(caps, "game_vsync"))) {
    vsync = *game;
  }
  *hub.vsync.lock() = vsync;
}

void analysis_builder(Backend& backend, const AnalysisSetup& setup) {
  (void)game_config_choice(backend, setup.config_files);
  // Copied after the choice above, so that anything the choice stores is in what the checks get.
  const base::Json config = backend.config.snapshot();
  const std::optional<std::string> folder = game_folder(backend);

  base::Json raw =
      setup.run_system_checks
          ? setup.run_system_checks(config, folder, [](std::string_view stage) { set_analysis_step(stage); })
          : base::Json::object();
  // ordered_result walks the keys, which only an object has.
  if (!raw.is_object()) raw = base::Json::object();
  base::Json result = ordered_result(raw);
  // The result's members are looked up anew after each key is added: an ordered object keeps them in
  // a vector, which a new key may move.
  if (!result["info"].is_object()) result["info"] = base::Json::object();
  calibrate(backend, setup, result["info"]);

  const bool bf6 =
      base::json_text(base::json_member(list_game_config_files(backend, setup.config_files), "sel")) == "bf6";
  // Done before the profile and ignore steps, so that they work on these rows too.
  if (bf6) add_bf6_rows(result, setup.bf6);
  result["opt_game"] = opt_game_of(list_game_config_files(backend, setup.config_files), bf6);

  if (setup.hub) hand_frame_limits(*setup.hub, result["info"]);
  resolve_rows_profile(backend, setup, result);
  judge_render_workers_row(result["checks"], result["info"], optimize_value(backend, setup, "rwc_choice"));
  apply_ignore_marks(result["checks"], setup.optimize.ignored_ids ? setup.optimize.ignored_ids(backend)
                                                                  : std::vector<std::string>{});
  result["admin"] = setup.is_admin ? setup.is_admin() : false;
  result["time"] = time_now(setup);

  // Taken only now that the last key is in: a new key could leave an earlier reference dangling.
  const base::Json& info = result["info"];
  *backend.live->analysis_facts.lock() = analysis_facts(info);
  *backend.live->analysis_info.lock() = info;
  if (setup.ensure_gateway_monitor) setup.ensure_gateway_monitor(info);

  // Saved and published in one step under the result's lock: the ignore toggle writes the same file
  // from the published result, and the two must not share its temporary file.
  auto published = backend.analysis.lock();
  (void)core::write_json_atomic(setup.saved_file(), result);
  *published = std::move(result);
}

}  // namespace vq::analysis
