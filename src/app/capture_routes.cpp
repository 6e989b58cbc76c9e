/*
 * Turns HTTP requests into calls of the callbacks held in the server context and wraps what they
 * return as replies. Each has_ function tells whether a callback is set, and its route then calls
 * it without testing again. Calling an empty std::function throws, so the has_ answer must be
 * known before the route runs. Routes given an HttpRequest read the capture's id from the query,
 * while those given a PostCall take their values from the parsed body.
 */
#include "app/capture_routes.h"

#include "app/body_values.h"
#include "app/replies.h"
#include "app/request_helpers.h"
#include "recorder/capture_list.h"

namespace vq::app {
namespace {

constexpr std::string_view kCsvType = "text/csv; charset=utf-8";

base::Json no_such_capture() { return base::Json{{"error", "no existe"}}; }

// The capture's id as the query gives it, decoded; the empty text when absent.
std::string query_id(const HttpRequest& request) { return query_text(request.target, "id"); }

}  // namespace

bool has_captures(const ServerContext& context) { return static_cast<bool>(context.captures.list); }

HttpReply capture_list_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.captures.list(), 200);
}

HttpReply capture_detail_route(const HttpRequest& request, const ServerContext& context) {
  // An absent id reaches the callback as the empty text, like any other id; an empty result
  // becomes the 404.
  const auto capture = context.captures.load(query_id(request));
  if (!capture) return json_reply_status(request, context, no_such_capture(), 404);
  return json_reply_status(request, context, *capture, 200);
}

// A download: the CSV text with its file name, and no other header.
HttpReply capture_csv_route(const HttpRequest& request, const ServerContext& context) {
  const std::string id = query_id(request);
  // Not const, so that the text can be moved into the reply below instead of copied.
  auto csv = context.captures.csv(id);
  if (!csv) return json_reply_status(request, context, no_such_capture(), 404);
  HttpReply reply;
  reply.status = 200;
  // The download name is derived from the id in the query, not from a name given by a rename, and
  // is quoted as the header's file name.
  reply.headers = {
      {"Content-Type", std::string(kCsvType)},
      {"Content-Disposition", "attachment; filename=\"" + recorder::csv_download_name(id) + "\""}};
  reply.body = std::move(*csv);
  return reply;
}

HttpReply capture_delete_route(const PostCall& call) {
  // A missing or non-text id is passed on as the empty text, so the callback must cope with it.
  return post_reply(call, call.context.captures.remove(body_text(call.body, "id")));
}

HttpReply capture_delete_all_route(const PostCall& call) {
  return post_reply(call, call.context.captures.remove_all());
}

HttpReply capture_rename_route(const PostCall& call) {
  // The id is reduced to text, but the name goes through as raw JSON: a missing name arrives as
  // null and a number stays a number, which leaves the callback to judge it.
  return post_reply(call,
                    call.context.captures.rename(body_text(call.body, "id"), body_value(call.body, "name")));
}

HttpReply record_start_route(const PostCall& call) {
  return post_reply(call, call.context.captures.record_start(call.body));
}

HttpReply record_stop_route(const PostCall& call) {
  // Only a boolean true cancels: a body without the key, or with "cancel": 1 or "cancel": "true",
  // gives false and is an ordinary stop.
  return post_reply(call, call.context.captures.record_stop(body_flag(call.body, "cancel")));
}

// Each check looks at its own callback, so one capture route can be present while another is not.
bool has_capture_detail(const ServerContext& context) { return static_cast<bool>(context.captures.load); }
bool has_capture_csv(const ServerContext& context) { return static_cast<bool>(context.captures.csv); }
bool has_capture_delete(const ServerContext& context) { return static_cast<bool>(context.captures.remove); }
bool has_capture_delete_all(const ServerContext& context) {
  return static_cast<bool>(context.captures.remove_all);
}
bool has_capture_rename(const ServerContext& context) { return static_cast<bool>(context.captures.rename); }
bool has_record_start(const ServerContext& context) {
  return static_cast<bool>(context.captures.record_start);
}
bool has_record_stop(const ServerContext& context) { return static_cast<bool>(context.captures.record_stop); }
// From here on the callbacks come from the live group of the context, not from the captures group.
bool has_hotkey(const ServerContext& context) { return static_cast<bool>(context.live.hotkey); }
bool has_prefs(const ServerContext& context) { return static_cast<bool>(context.live.prefs); }
bool has_stream_suggest(const ServerContext& context) {
  return static_cast<bool>(context.live.stream_suggest);
}
bool has_pm_free(const ServerContext& context) {
  return static_cast<bool>(context.live.free_capture_sessions);
}
bool has_spike_test(const ServerContext& context) { return static_cast<bool>(context.live.spike_test); }

HttpReply hotkey_route(const PostCall& call) { return post_reply(call, call.context.live.hotkey(call.body)); }

HttpReply prefs_route(const PostCall& call) { return post_reply(call, call.context.live.prefs(call.body)); }

HttpReply stream_suggest_route(const PostCall& call) {
  return post_reply(call, call.context.live.stream_suggest(call.body));
}

HttpReply pm_free_route(const PostCall& call) {
  return post_reply(call, call.context.live.free_capture_sessions());
}

HttpReply spike_test_route(const PostCall& call) {
  return post_reply(call, call.context.live.spike_test(call.body));
}

}  // namespace vq::app
