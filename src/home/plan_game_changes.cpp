/*
 * Builds the list of pending changes to a game's settings over the variants of its settings file,
 * and names the frame generation found on. plan_game_changes gets a plan for each variant, merges
 * the entries by uid, attaches the check a change answers and then drops what keep_game_change
 * refuses. The merge has to come first, because annotation and filtering work on one entry per
 * uid. plan_frame_generation and keep_change_without_fg are separate passes over such changes and
 * rely on the rule, key and label still being in them.
 */
#include "home/plan_game_changes.h"

#include <array>
#include <string_view>
#include <utility>

#include "base/json_lookup.h"
#include "base/unicode.h"
#include "home/plan_reading.h"

namespace vq::home {
namespace {

constexpr std::string_view kWorkerLabel = "Hilos de render";
constexpr std::size_t kWorkerLabelMinBytes = 15;
constexpr std::string_view kFpsLabel = "Límite de FPS en partida";
// The byte length of both prefixes tested in keep_change_without_fg, "dlssframegeneration" and
// "xessframegeneration".
constexpr std::size_t kFrameGenKeyMinBytes = 19;

// The keys must be lower case: plan_frame_generation lowers a change's key and then compares the
// whole string.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kGameFrameGenNames{{
    {"intelxefg", "Intel XeSS Frame Generation (en VQ)"},
    {"fsrframeinterpolation", "FSR Frame Generation (en VQ)"},
    {"dlssframegeneration", "DLSS Frame Generation (en VQ)"},
}};

// Matched exactly against the ids of check rows, with no case folding, unlike the table above.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kDriverFrameGenNames{{
    {"amd_afmf", "AMD Fluid Motion Frames (AMD Software)"},
    {"nv_dlss_fgmode", "Multi Frame Generation forzado en el driver (NVIDIA App)"},
    {"nv_smooth", "NVIDIA Smooth Motion (driver / NVIDIA App)"},
}};

// Compares JSON values, type included, so the text "7" does not match the number 7. Anything but a
// list holds nothing.
bool listed(const base::Json& list, const base::Json& value) {
  if (!list.is_array()) return false;
  for (const base::Json& item : list) {
    if (item == value) return true;
  }
  return false;
}

bool failing(const base::Json& row) {
  return has_text(row, "status", "yellow") || has_text(row, "status", "red");
}

std::string file_name(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Decides whether the frame-rate changes are left out. One ignored fps row settles it as true,
// even beside a failing one. Otherwise there must be at least one fps row and none yellow or red:
// two green rows give true, a green and a red give false, and no fps row at all gives false, so
// the changes stay.
bool skip_fps_changes(const base::Json& rows, const base::Json& ignored) {
  bool any = false;
  bool failing_fps = false;
  for (const base::Json& row : rows) {
    if (!has_text(row, "rule", "fps")) continue;
    any = true;
    if (listed(ignored, member_or_null(row, "id"))) return true;
    if (failing(row)) failing_fps = true;
  }
  return any && !failing_fps;
}

base::Json plan_options(const GamePlanSources& sources) {
  // Both branches yield a temporary, whose life the reference extends to the end of the function.
  const base::Json& ctx = sources.gc_ctx.is_object() ? sources.gc_ctx : base::Json::object();
  return base::Json{{"worker_rec", sources.worker_rec},
                    {"worker_always", true},
                    {"capture_limit", member_or_null(ctx, "capture_limit")},
                    {"vram_peak_pct", member_or_null(ctx, "vram_peak_pct")},
                    {"win_flip", member_or_null(ctx, "win_flip")}};
}

// Merges the entries of one file by uid into `merged`, remembering the file in each.
void merge_entries(base::Json& merged, const base::Json& entries, const std::string& name) {
  if (!entries.is_array()) return;
  for (const base::Json& entry : entries) {
    const std::string uid = base::json_get_text(entry, "uid");
    base::Json* found = nullptr;
    for (base::Json& change : merged) {
      if (base::json_get_text(change, "uid") == uid) {
        found = &change;
        break;
      }
    }
    // The first file that has a uid supplies the change's fields, and later ones only add their
    // name. With uid "a" in two variants, the result is one change whose `files` holds both names,
    // so the order of the variants decides whose values are kept.
    if (!found) {
      base::Json copy = entry;
      copy["files"] = base::Json::array();
      merged.push_back(std::move(copy));
      // Taken after push_back, which may move the elements. The pointer is looked up afresh for
      // the next entry for the same reason.
      found = &merged.back();
    }
    (*found)["files"].push_back(name);
  }
}

}  // namespace

void annotate_game_change(base::Json& change, const base::Json& checks, const base::Json& ctx,
                          const base::Json& review_rows) {
  const std::string candidate = "cfg_" + base::json_get_text(change, "uid");
  if (checks.is_array()) {
    for (const base::Json& row : checks) {
      if (!has_text(row, "id", candidate)) continue;
      change["detail"] = member_or_null(row, "detail");
      change["check_id"] = candidate;
      // A row for the change's own setting takes precedence; the render-thread fallback below is
      // reached only without one.
      return;
    }
  }
  const auto label = base::json_text(base::json_member(change, "label"));
  if (label && label->size() >= kWorkerLabelMinBytes && label->starts_with(kWorkerLabel)) {
    // The review's row already names the count Optimizar writes, the player's choice included; the
    // check's own detail names only its recommendation.
    const base::Json* row = nullptr;
    if (review_rows.is_array()) {
      for (const base::Json& review_row : review_rows) {
        // The loop runs on after a match, so the last row with this id is the one used.
        if (has_text(review_row, "id", "render_workers")) row = &review_row;
      }
    }
    change["detail"] =
        row ? member_or_null(*row, "detail") : member_or_null(member_or_null(ctx, "worker"), "detail");
    change["check_id"] = "render_workers";
  }
}

// Tests the change's own check first, then the render-thread check, then the frame-rate rule; the
// first that applies drops the change. Both ignored ids are built or spelled here exactly as
// annotate_game_change writes them to `check_id`, so the two must stay in step.
bool keep_game_change(const base::Json& change, const base::Json& ignored_ids, const base::Json& worker_key,
                      bool skip_fps) {
  if (listed(ignored_ids, base::Json("cfg_" + base::json_get_text(change, "uid")))) return false;
  const std::string label = base::json_get_text(change, "label");
  // Without a worker key no change is the render-thread one by its key: the frame-rate limit has
  // no key either, and the player never ignored it.
  const bool worker_change = (!worker_key.is_null() && member_or_null(change, "key") == worker_key) ||
                             label.starts_with(kWorkerLabel);
  if (listed(ignored_ids, base::Json("render_workers")) && worker_change) return false;
  if (skip_fps) {
    const auto key = base::json_text(base::json_member(change, "key"));
    // Rule, key and label are alternatives: a change that carries only one of the three marks is
    // still dropped.
    if (has_text(change, "rule", "fps") || (key && ascii_equal_ignoring_case(*key, "capfps")) ||
        label.starts_with(kFpsLabel)) {
      return false;
    }
  }
  return true;
}

base::Json plan_frame_generation(const base::Json& changes, const base::Json& rows) {
  base::Json items = base::Json::array();
  for (const base::Json& change : changes) {
    if (!has_text(change, "rule", "framegen")) continue;
    const std::string key = base::to_lower_utf8(base::json_get_text(change, "key"));
    std::string name;
    for (const auto& [wanted, known] : kGameFrameGenNames) {
      if (key == wanted) name = known;
    }
    // An unlisted key is shown as the file spells it, not lowered: "OtherFG" becomes "OtherFG (en
    // VQ)". The label stands in when there is no key.
    if (name.empty()) {
      const std::string own = base::json_get_text(change, "key");
      name = (own.empty() ? base::json_get_text(change, "label") : own) + " (en VQ)";
    }
    items.push_back(base::Json{{"name", name}, {"where", "game"}});
  }
  if (rows.is_array()) {
    for (const base::Json& row : rows) {
      // For these driver rows a yellow or red status is what marks the feature as on; a green row
      // adds nothing.
      if (!failing(row)) continue;
      const std::string id = base::json_get_text(row, "id");
      for (const auto& [wanted, name] : kDriverFrameGenNames) {
        if (id == wanted) items.push_back(base::Json{{"name", name}, {"where", "driver"}});
      }
    }
  }
  return items;
}

bool keep_change_without_fg(const base::Json& change) {
  if (has_text(change, "rule", "framegen")) return false;
  const std::string key = base::to_lower_utf8(base::json_get_text(change, "key"));
  // A prefix test, so longer keys such as "DLSSFrameGenerationMode" are dropped too, in whatever
  // case they are written.
  return !(key.size() >= kFrameGenKeyMinBytes &&
           (key.starts_with("dlssframegeneration") || key.starts_with("xessframegeneration")));
}

GamePlan plan_game_changes(const GamePlanSources& sources, const base::Json& ctx, const base::Json& rows) {
  const base::Json options = plan_options(sources);
  const std::string main_path = base::json_get_text(ctx, "path");
  GamePlan plan;
  base::Json merged = base::Json::array();
  for (const std::string& path : sources.config_file_variants(main_path)) {
    base::Json analysis = ctx;
    // The main file is already analysed in `ctx`. Another variant is analysed through a copy of
    // the configuration that points at it, which leaves the shared one as it was.
    if (path != main_path) {
      base::Json configuration = sources.configuration;
      configuration["game_config_file"] = path;
      analysis = sources.analyze_game_config(configuration, sources.gc_ctx);
    }
    const std::string name = file_name(path);
    // Recorded even when the variant contributes no change, since `files` lists what was examined.
    plan.files.push_back(name);
    merge_entries(merged, sources.build_game_config_plan(analysis, options), name);
  }
  const base::Json& checks = base::json_get_array(ctx, "checks");
  for (base::Json& change : merged) annotate_game_change(change, checks, ctx, rows);

  const base::Json worker_key = member_or_null(member_or_null(ctx, "worker"), "key");
  const bool skip_fps = skip_fps_changes(rows, sources.ignored_ids);
  for (const base::Json& change : merged) {
    if (keep_game_change(change, sources.ignored_ids, worker_key, skip_fps)) plan.changes.push_back(change);
  }
  // The process is asked about only when a change is left to write, so `running` is false for an
  // empty plan whether or not the game is open.
  plan.running = !plan.changes.empty() && sources.is_game_running && sources.is_game_running();
  return plan;
}

}  // namespace vq::home
