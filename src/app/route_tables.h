// The GET and POST route tables. A row is found by the exact path (bytes, with case); a row whose
// part of the program is not there (its action empty in the context) counts as no row.
#pragma once

#include <span>
#include <string_view>

#include "app/http_message.h"
#include "app/route_context.h"
#include "base/json.h"

namespace vq::app {

struct GetRoute {
  std::string_view path;
  bool (*available)(const ServerContext& context);
  HttpReply (*answer)(const HttpRequest& request, const ServerContext& context);
};

// What a POST handler is given: the request, the context and the body already read as JSON.
struct PostCall {
  const HttpRequest& request;
  const ServerContext& context;
  const base::Json& body;
};

struct PostRoute {
  std::string_view path;
  bool (*available)(const ServerContext& context);
  HttpReply (*answer)(const PostCall& call);
  // Consent routes: the label written to the consent line and the details that go with it.
  std::string_view consent_label = {};
  base::Json (*consent_details)(const PostCall& call) = nullptr;
};

// The value as the answer to a POST: status 200, translated for an English request.
HttpReply post_reply(const PostCall& call, const base::Json& value);

std::span<const GetRoute> get_routes();
std::span<const PostRoute> post_routes();

// route_request with other tables, so a test can try the steps common to all routes on its own rows.
HttpReply route_request_with(const HttpRequest& request, const ServerContext& context,
                             std::span<const GetRoute> gets, std::span<const PostRoute> posts);

// The changing actions, refused while the game runs before anything else looks at them.
bool is_changing_action(std::string_view path, const base::Json& body);

void set_ui_english(bool english);

}  // namespace vq::app
