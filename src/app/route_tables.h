// The GET and POST route tables. A row is found by the exact path (bytes, with case); a row whose
// part of the program is not there (its action empty in the context) counts as no row.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "app/http_message.h"
#include "app/route_context.h"
#include "base/json.h"
#include "base/places.h"

namespace vq::app {

// How long a route holds the worker that runs it. Long work (outside programs, PowerShell, the
// driver, the network, a wait on another thread: seconds) may hold only kLongWorkAtOnce of the
// server's workers at once (fewer when fewer workers started: long_work_limit), so the others always
// stay free for the pages' reads; a long route that finds every place taken is answered at once with
// the busy refusal.
enum class Work : std::uint8_t { brief, long_running };

struct GetRoute {
  std::string_view path;
  bool (*available)(const ServerContext& context);
  HttpReply (*answer)(const HttpRequest& request, const ServerContext& context);
  Work work = Work::brief;
  // For a long read: what it answers at once, without waiting, when every place is taken; none gives
  // the busy refusal.
  HttpReply (*answer_now)(const HttpRequest& request, const ServerContext& context) = nullptr;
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
  Work work = Work::brief;
  // Consent routes: the label written to the consent line and the details that go with it.
  std::string_view consent_label = {};
  base::Json (*consent_details)(const PostCall& call) = nullptr;
  // For long work: what it answers when every place is taken; none gives the busy refusal.
  HttpReply (*answer_busy)(const PostCall& call) = nullptr;
};

// Of the server's eight workers, how many long work may hold at once.
inline constexpr int kLongWorkAtOnce = 4;

// How many of the workers that started long work may hold: at most half of them and never more than
// kLongWorkAtOnce; none with fewer than two, so that a long route never holds the last worker.
int long_work_limit(int workers);

// The places of long work, shared by every route of every table.
base::Places& long_work_places();

// {ok: false, busy: true, msg}: the answer to long work asked for while every place is taken.
base::Json busy_reply();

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
