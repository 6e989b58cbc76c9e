/*
 * Builds the status object the page reads and the replies derived from it. update_status collects
 * the facts that lie outside the locked fields, then takes the fields lock and keeps it while
 * update_status_json turns both into JSON. That call also writes, because rendered change notes
 * are stored back into the latest offer, so the lock has to cover it.
 */
#include "updater/update_status.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/markdown.h"
#include "update/canonical_json.h"
#include "update/version_number.h"

namespace vq::updater {

using base::Json;

namespace {

using base::member_or_null;

void render_change_notes(Json& latest) {
  const auto changes = latest.find("changes");
  if (changes == latest.end() || !changes->is_array()) return;
  for (Json& change : *changes) {
    // A note that already carries `notes_html` is skipped, so repeated status requests do not
    // convert the same Markdown again.
    if (!change.is_object() || change.contains("notes_html")) continue;
    const Json& md = member_or_null(change, "md");
    change["notes_html"] =
        base::markdown_to_html(md.is_string() ? md.get_ref<const std::string&>() : "").html;
  }
}

}  // namespace

bool offers_newer_version(const base::Json& latest, std::string_view running_version) {
  if (!latest.is_object() || latest.empty()) return false;
  const std::string offered = update::py_str_update(member_or_null(latest, "version"));
  return update::parse_version(running_version) < update::parse_version(offered);
}

Json update_status_json(UpdaterFields& fields, const StatusFacts& facts) {
  const bool available = offers_newer_version(fields.latest, facts.running_version);
  // Comes before `latest` is copied into the status; otherwise the copy would lack the HTML of
  // notes not yet converted.
  if (available) render_change_notes(fields.latest);
  const Json& page = member_or_null(fields.latest, "page");

  Json status = Json::object();
  status["current"] = std::string{facts.running_version};
  // The phase can outlive its offer: if it still says "available" while the offer equals the
  // running version, the strict comparison gives false and the page gets "uptodate".
  status["phase"] = fields.phase == "available" && !available ? std::string{"uptodate"} : fields.phase;
  status["pct"] = fields.pct;
  status["msg"] = fields.msg;
  status["auto"] = facts.auto_check;
  status["last_check"] = fields.last_check;
  status["available"] = available;
  status["latest"] = available ? fields.latest : Json(nullptr);
  status["dismissed"] = fields.dismissed;
  status["can_install"] =
      available && facts.program_present && base::json_truthy(member_or_null(fields.latest, "signed"));
  status["blocked"] = nullptr;
  status["game_open"] = facts.game_running;
  status["result"] = facts.result;
  status["page"] = base::json_truthy(page) ? page : Json(std::string{facts.site_page});
  return status;
}

Json update_check_enabled(const common::LiveView& view) {
  const auto preferences = view.preferences.lock();
  if (preferences->is_object()) {
    if (const auto it = preferences->find("update_check"); it != preferences->end()) return *it;
  }
  return true;
}

Json update_status(UpdaterState& state) {
  StatusFacts facts;
  facts.running_version = state.version;
  facts.result = state.result;
  facts.site_page = state.source.site_page;
  if (state.view) facts.auto_check = update_check_enabled(*state.view);
  // With an error_code the lookup returns false on failure instead of throwing, so an unreadable
  // folder merely turns `can_install` off.
  std::error_code error;
  facts.program_present = std::filesystem::exists(state.program_folder / kProgramFileName, error);
  auto fields = state.fields.lock();
  facts.game_running = state.view && common::is_game_running(*state.view);
  return update_status_json(*fields, facts);
}

Json merge_reply(Json status, const Json& extra) {
  if (!status.is_object() || !extra.is_object()) return status;
  for (const auto& [key, value] : extra.items()) status[key] = value;
  return status;
}

}  // namespace vq::updater
