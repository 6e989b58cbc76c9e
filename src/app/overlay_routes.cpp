/*
 * Binds the shared overlay state into callables and answers the overlay's HTTP requests through
 * them. overlay_actions makes the callables, and each route tests the one it needs in the context
 * before calling it, so a request that comes before they are set gets a fixed reply with status
 * 200.
 */
#include "app/overlay_routes.h"

#include <charconv>

#include "app/replies.h"
#include "app/request_helpers.h"
#include "overlay/overlay_settings.h"

namespace vq::app {
namespace {

// The `n` of the query as an unsigned 32-bit number; 0 when absent or not one.
std::uint32_t frame_sequence(const HttpRequest& request) {
  const std::optional<std::string> raw = split_query(request.target, "n");
  std::uint32_t n = 0;
  if (!raw) return 0;
  // from_chars stops at the first character it can't use, so the test on end is what turns "12x"
  // into 0 rather than 12. 4294967296 doesn't fit in 32 bits and sets the error, which gives 0
  // too.
  const auto [end, error] = std::from_chars(raw->data(), raw->data() + raw->size(), n);
  return error == std::errc() && end == raw->data() + raw->size() ? n : 0;
}

}  // namespace

OverlayActions overlay_actions(const overlay::SharedOverlayState& state) {
  OverlayActions actions;
  // The lambdas below dereference the state without a test of their own, so a null one must leave
  // here with the callables unset.
  if (!state) return actions;
  actions.settings = [state] { return overlay::overlay_settings_view(*state); };
  actions.change = [state](const base::Json& body) { return overlay::overlay_action(*state, body); };
  actions.obs = [state](const std::string& ids) { return overlay::obs_overlay_data(*state, ids); };
  actions.frame = [state](std::uint32_t have) { return overlay::overlay_frame_bytes(*state, have); };
  return actions;
}

bool has_overlay_routes(const ServerContext&) { return true; }

HttpReply overlay_settings_route(const HttpRequest& request, const ServerContext& context) {
  const base::Json reply = context.overlay.settings ? context.overlay.settings() : base::Json::object();
  return json_reply_status(request, context, reply, 200);
}

HttpReply overlay_frame_route(const HttpRequest& request, const ServerContext& context) {
  std::string bytes;
  if (context.overlay.frame) bytes = context.overlay.frame(frame_sequence(request));
  return text_reply(std::move(bytes), kOctetType, 200);
}

HttpReply obs_route(const HttpRequest& request, const ServerContext& context) {
  const std::optional<std::string> raw = split_query(request.target, "s");
  // A query without s still reaches the overlay, with an empty text for the ids.
  const base::Json reply = context.overlay.obs ? context.overlay.obs(raw ? url_decode(*raw) : std::string())
                                               : base::Json::object();
  return json_reply_status(request, context, reply, 200);
}

HttpReply overlay_action_route(const PostCall& call) {
  const base::Json reply = call.context.overlay.change
                               ? call.context.overlay.change(call.body)
                               : base::Json{{"ok", false}, {"msg", std::string(overlay::kUnavailable)}};
  return json_reply_status(call.request, call.context, reply, 200);
}

}  // namespace vq::app
