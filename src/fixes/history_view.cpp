#include "fixes/history_view.h"

#include "base/json_lookup.h"
#include "base/json_tree.h"

namespace vq::fixes {
namespace {

// The page shows this many labels of a point at most.
constexpr std::size_t kShownLabels = 40;

base::Json copy_or_null(const base::Json& point, std::string_view key) {
  const base::Json* value = base::json_member(point, key);
  return value ? *value : base::Json(nullptr);
}

bool has_game_file_item(const base::Json& point) {
  for (const base::Json& item : base::json_get_array(point, "items")) {
    if (base::json_text(base::json_member(item, "k")) == "gamecfg") return true;
  }
  return false;
}

base::Json point_summary(const base::Json& point) {
  const base::Json& labels = base::json_get_array(point, "labels");
  const base::Json& items = base::json_get_array(point, "items");
  base::Json shown = base::Json::array();
  for (std::size_t i = 0; i < labels.size() && i < kShownLabels; ++i) shown.push_back(labels[i]);
  base::Json summary = base::Json::object();
  for (const char* key : {"id", "time", "title", "source"}) summary[key] = copy_or_null(point, key);
  summary["labels"] = std::move(shown);
  summary["n"] = std::max(labels.size(), items.size());
  summary["reverted"] = copy_or_null(point, "reverted");
  summary["game"] = has_game_file_item(point);
  // An undo that could not put every value back still marks the point: the page must not call it
  // wholly undone.
  summary["revert_errors"] = base::json_bool(base::json_member(point, "revert_errors")).value_or(false);
  return summary;
}

}  // namespace

bool is_active_point(const base::Json& point) {
  const base::Json* reverted = base::json_member(point, "reverted");
  return reverted == nullptr || reverted->is_null() || (reverted->is_boolean() && !reverted->get<bool>());
}

base::Json history_summary(const base::Json& document) {
  const base::Json& events = base::json_get_array(document, "events");
  base::Json summaries = base::Json::array();
  std::uint64_t active = 0;
  base::Json current = 0;
  for (auto point = events.rbegin(); point != events.rend(); ++point) {
    summaries.push_back(point_summary(*point));
    if (!is_active_point(*point)) continue;
    if (active++ == 0) current = copy_or_null(*point, "id");
  }
  base::Json view = base::Json::object();
  view["initial"] = copy_or_null(document, "initial");
  view["events"] = std::move(summaries);
  view["active"] = active;
  view["current"] = current.is_null() ? base::Json(0) : current;
  return view;
}

base::Json history_view(FixContext& context) {
  // A revert holds the document, and the change backup, for as long as it runs its commands: the view
  // then answers with the last saved state instead of waiting for the whole undo.
  base::Json view = [&] {
    if (auto document = context.history.document().try_lock()) return history_summary(**document);
    return history_summary(context.history.last_saved());
  }();
  view["game_running"] = context.services.is_game_running ? context.services.is_game_running() : false;
  // While a fix or an undo holds the backup, what it holds is about to change: the view says so
  // instead of guessing, and the page reads again once the work ends.
  const std::optional<history::PendingChanges> pending = history::pending_changes_now(context.backup);
  view["legacy"] = pending && pending->any();
  view["changing"] = !pending.has_value();
  // The backup still holds the game's settings files, which an undo leaves alone while the game runs,
  // and whether it holds anything else that an undo would put back meanwhile.
  view["game_file_kept"] = pending && pending->game_files;
  view["others_kept"] = pending && pending->others;
  view["reverting"] = context.history.reverting();
  view["undo_errors"] = context.history.undo_errors();
  return view;
}

}  // namespace vq::fixes
