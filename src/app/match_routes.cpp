/*
 * Connects the matches page to the match store. The view route turns the query into a selection,
 * the action route passes the posted body on, and both go through the actions that match_actions
 * makes and send the result as JSON.
 */
#include "app/match_routes.h"

#include "app/replies.h"
#include "app/request_helpers.h"
#include "matches/match_actions.h"

namespace vq::app {

MatchActions match_actions(const common::SharedBackend& backend) {
  // The store is looked up at each call, so the actions can be made before the store is published.
  // The captured pointer keeps the back end alive for them.
  const auto store = [backend]() -> matches::MatchStore& { return common::backend_matches(*backend); };
  MatchActions actions;
  actions.view = [store](std::optional<std::uint64_t> sel, std::optional<std::uint64_t> vs,
                         const std::string& cmap) { return matches::get_matches(store(), sel, vs, cmap); };
  actions.action = [store](const base::Json& body) { return matches::matches_action(store(), body); };
  return actions;
}

bool has_matches(const ServerContext& context) {
  return static_cast<bool>(context.matches.view) && static_cast<bool>(context.matches.action);
}

HttpReply matches_view_route(const HttpRequest& request, const ServerContext& context) {
  // The text is URL-decoded before the store sees it; an address without `cmap` asks for "all".
  const std::optional<std::string> cmap = split_query(request.target, "cmap");
  const base::Json view =
      context.matches.view(query_u64(request.target, "sel"), query_u64(request.target, "vs"),
                           cmap ? url_decode(*cmap) : std::string("all"));
  return json_reply_status(request, context, view, 200);
}

HttpReply matches_action_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.matches.action(call.body), 200);
}

}  // namespace vq::app
