#include "app/dlss_routes.h"

#include "app/replies.h"
#include "base/json_lookup.h"
#include "gamesettings/dlss_recommendation.h"
#include "gamesettings/dlss_state.h"

namespace vq::app {
namespace {

// The game being watched, by its title, when it is a game whose play the measurement never follows:
// one the catalogue marks as outside the Call of Duty family.
gamesettings::UnmeasuredGame unmeasured_game(const ServerContext& context) {
  if (!context.actions.watched_game) return std::nullopt;
  const std::optional<base::Json> game = context.actions.watched_game();
  if (!game || base::json_bool(base::json_member(*game, "cod")) != false) return std::nullopt;
  const std::optional<std::string_view> title = base::json_text(base::json_member(*game, "title"));
  if (title && !title->empty()) return std::string(*title);
  return std::string(base::json_text(base::json_member(*game, "name")).value_or(""));
}

}  // namespace

bool has_dlss(const ServerContext&) { return true; }

HttpReply dlss_state_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, gamesettings::dlss_measurement_json(unmeasured_game(context)),
                           200);
}

HttpReply dlss_analyze_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, gamesettings::dlss_arm(unmeasured_game(call.context)),
                           200);
}

}  // namespace vq::app
