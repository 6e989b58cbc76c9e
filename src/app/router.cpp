/*
 * Takes each request through a fixed series of checks and then to a row of the route tables. The
 * Host header is checked first; a GET then goes straight to its row or to the fallbacks for
 * images, unknown API paths and other paths. A POST must pass the token, the running-game refusal,
 * the row lookup, the consent check and the wait-free claim of a long-work place, in that order,
 * before its handler runs. Both methods draw on the same set of places, and a separate atomic flag
 * holds the page's language.
 */
#include "app/router.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>

#include "app/consent.h"
#include "app/image_files.h"
#include "app/replies.h"
#include "app/request_helpers.h"
#include "app/route_tables.h"
#include "base/unicode.h"

namespace vq::app {
namespace {

constexpr std::string_view kGameRunningText =
    "El juego está abierto: ciérralo antes de optimizar. Con el juego en ejecución VQ Control no cambia nada "
    "(el juego lee su configuración al abrir y la sobrescribe al salir).";

constexpr std::string_view kBusyText =
    "VQ Control está terminando otras tareas largas; vuelve a intentarlo en unos segundos.";

constexpr std::array<std::string_view, 4> kChangingPaths{"/api/fix", "/api/optimize/apply",
                                                         "/api/optimize/reapply_changed", "/api/slim/apply"};

// Read and written with relaxed order because the flag stands alone: no other data is published
// through it.
std::atomic<bool> english_flag{false};

base::Json token_refusal() {
  base::Json reply = base::Json::object();
  reply["ok"] = false;
  reply["msg"] = "token inválido";
  return reply;
}

base::Json foreign_host_refusal() {
  base::Json reply = base::Json::object();
  reply["ok"] = false;
  reply["msg"] = "dirección no permitida";
  return reply;
}

// The lists of results are present but empty, since nothing was attempted.
base::Json game_running_reply() {
  base::Json reply = base::Json::object();
  reply["ok"] = false;
  reply["game_running"] = true;
  reply["done"] = base::Json::array();
  reply["errors"] = base::Json::array();
  reply["manual"] = base::Json::array();
  reply["msg"] = std::string(kGameRunningText);
  return reply;
}

// A page of another site can make its own name point at 127.0.0.1 and then read our pages as its
// own; its requests still name that site in Host. Only our own names are served.
bool host_allowed(const HeaderList& headers) {
  bool allowed = true;
  for (const auto& [name, value] : headers) {
    if (!base::ascii_iequals(name, "host")) continue;
    std::string_view host = value;
    if (const auto colon = host.find(':'); colon != std::string_view::npos) {
      const std::string_view port = host.substr(colon + 1);
      if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
      }
      host = host.substr(0, colon);
    }
    // Every Host header must pass, so one foreign name among several refuses the request whatever
    // their order.
    allowed = allowed && (host == "127.0.0.1" || base::ascii_iequals(host, "localhost"));
  }
  return allowed;
}

// An empty action counts as a game that is not running; it is tested first because calling an
// empty function would throw.
bool game_running(const ServerContext& context) {
  return context.actions.is_game_running && context.actions.is_game_running();
}

// The first row with the path decides: if it is not available the search ends, and a later row
// with the same path is never tried. The pointer leads into the table, which must outlive its use.
template <class Route>
const Route* find_route(std::span<const Route> table, std::string_view path, const ServerContext& context) {
  for (const auto& route : table) {
    if (route.path == path) return route.available(context) ? &route : nullptr;
  }
  return nullptr;
}

HttpReply route_get(const HttpRequest& request, const ServerContext& context, std::string_view path,
                    std::span<const GetRoute> routes) {
  if (const auto* route = find_route(routes, path, context)) {
    if (route->work == Work::brief) return route->answer(request, context);
    // The place is held until the answer has been built, then given up at the end of this block.
    // Brief routes return above without taking one.
    const base::Place place(long_work_places());
    if (place) return route->answer(request, context);
    if (route->answer_now) return route->answer_now(request, context);
    return json_reply_status(request, context, busy_reply(), 200);
  }
  // Table rows come before these prefixes. "/img/" is five characters, so "/img/a.png" asks for
  // "a.png". An unknown "/api/" path gets the pending reply with status 200, not a 404.
  if (path.starts_with("/img/")) return serve_image(request, context, path.substr(5));
  if (path.starts_with("/api/")) return json_reply_status(request, context, pending_reply(path), 200);
  return json_reply_status(request, context, not_found_reply(), 404);
}

HttpReply route_post(const HttpRequest& request, const ServerContext& context, std::string_view path,
                     std::span<const PostRoute> routes) {
  // The token is checked before the body is parsed, so a refused request costs no JSON work and
  // reaches no handler.
  if (!has_header_value(request.headers, "X-Token", context.token)) {
    return json_reply_status(request, context, token_refusal(), 403);
  }
  const base::Json body = body_json(request.body);
  // This comes before the lookup, so a changing path gets this refusal even when its row is not
  // available. The game is asked about only for changing actions.
  if (is_changing_action(path, body) && game_running(context)) {
    return json_reply_status(request, context, game_running_reply(), 200);
  }
  const auto* route = find_route(routes, path, context);
  if (route == nullptr) return json_reply_status(request, context, pending_reply(path), 200);
  // The call only borrows the request, the context and the local body; work that goes on after the
  // handler returns must copy what it needs.
  const PostCall call{request, context, body};
  if (!route->consent_label.empty() && !accept_is_current(body)) {
    return json_reply_status(request, context, need_accept_reply(), 200);
  }
  // Declared outside the block below so that the place is held until the handler returns; inside
  // it, the place would be given up before the work began.
  std::optional<base::Place> place;
  if (route->work == Work::long_running) {
    place.emplace(long_work_places());
    if (!*place) {
      if (route->answer_busy) return route->answer_busy(call);
      return json_reply_status(request, context, busy_reply(), 200);
    }
  }
  // Consent is logged after the place is won, so a busy refusal leaves no line, and before the
  // handler runs, so the line is written even if the handler then throws.
  if (!route->consent_label.empty()) {
    log_acceptance(context.data_dir, route->consent_label,
                   route->consent_details ? route->consent_details(call) : base::Json(nullptr));
  }
  return route->answer(call);
}

base::Places long_work{kLongWorkAtOnce};

}  // namespace

base::Places& long_work_places() { return long_work; }

// Integer halves: 1 worker gives 0, 3 give 1, 8 give 4, and 20 still give 4.
int long_work_limit(int workers) { return workers < 2 ? 0 : std::min(kLongWorkAtOnce, workers / 2); }

base::Json busy_reply() {
  base::Json reply = base::Json::object();
  reply["ok"] = false;
  reply["busy"] = true;
  reply["msg"] = std::string(kBusyText);
  return reply;
}

HttpReply post_reply(const PostCall& call, const base::Json& value) {
  return json_reply_status(call.request, call.context, value, 200);
}

bool is_changing_action(std::string_view path, const base::Json& body) {
  for (const auto changing : kChangingPaths) {
    if (path == changing) return true;
  }
  // On this path the body decides: only the action "power_max" is a change. A missing action, or
  // one that is not text, is not; the text test must precede get_ref, which throws on another
  // type.
  if (path != "/api/gpuoc" || !body.is_object()) return false;
  const auto action = body.find("action");
  return action != body.end() && action->is_string() && action->get_ref<const std::string&>() == "power_max";
}

void set_ui_english(bool english) { english_flag.store(english, std::memory_order_relaxed); }

bool ui_english() { return english_flag.load(std::memory_order_relaxed); }

HttpReply route_request_with(const HttpRequest& request, const ServerContext& context,
                             std::span<const GetRoute> gets, std::span<const PostRoute> posts) {
  // This stands ahead of the split by method because GET requests carry no token check of their
  // own.
  if (!host_allowed(request.headers)) return json_reply_status(request, context, foreign_host_refusal(), 403);
  const std::string_view path = url_path(request.target);
  if (request.method == "GET") return route_get(request, context, path, gets);
  if (request.method == "POST") return route_post(request, context, path, posts);
  return text_reply({}, "text/plain", 405);
}

HttpReply route_request(const HttpRequest& request, const ServerContext& context) {
  return route_request_with(request, context, get_routes(), post_routes());
}

}  // namespace vq::app
