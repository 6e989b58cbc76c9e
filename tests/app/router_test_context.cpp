/*
 * Builds what the route and server tests hand to the router, and reads what comes back.
 * full_context starts from bare_context and adds lambdas that share ownership of one Recorded, so
 * it stays alive for as long as one of them does, also on another thread. The lambdas touch its
 * non-atomic members under its mutex, because server workers may call them at the same time.
 */
#include "router_test_context.h"

#include <chrono>
#include <random>

#include "app/request_helpers.h"

namespace vq::app::testing {

TempFolder::TempFolder(std::string_view name) {
  // The random number keeps apart the folders of test runs that overlap or that were killed before
  // their clean-up.
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          (std::string("vq-app-test-") + std::string(name) + "-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // The overload with an error code does not throw on a failed removal; an exception leaving a
  // destructor would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ServerContext bare_context() {
  ServerContext context;
  context.version = "2.3.107";
  context.token = std::string(kToken);
  context.index_page = "<html>VQ Control 2.3.107</html>";
  context.overlay_page = "<html>overlay</html>";
  // Goes into the address that /api/overlay/window opens. It need not be the port a server test
  // listens on.
  context.port = 18700;
  // An empty object and not a null pointer, so code that dereferences config finds one without
  // keys.
  context.config = std::make_shared<const base::Json>(base::Json::object());
  return context;
}

ServerContext full_context(const std::shared_ptr<Recorded>& recorded) {
  ServerContext context = bare_context();
  context.log = [recorded](std::string_view line) {
    const std::lock_guard lock(recorded->mutex);
    recorded->log_lines.emplace_back(line);
  };
  auto& actions = context.actions;
  context.on_exit = [recorded] { ++recorded->quits; };
  actions.show_window = [recorded] { ++recorded->shows; };
  actions.open_overlay_window = [recorded](const std::string& url) {
    const std::lock_guard lock(recorded->mutex);
    // The prefix tells this action's calls from those of open_url, which go into the same list.
    recorded->opened.push_back("overlay " + url);
    return recorded->open_result;
  };
  actions.open_url = [recorded](const std::string& url) {
    const std::lock_guard lock(recorded->mutex);
    recorded->opened.push_back(url);
    return recorded->open_result;
  };
  actions.startup_status = [] { return base::Json{{"enabled", false}}; };
  // Echoes the flag, so the reply shows how the route read the request body.
  actions.set_startup_enabled = [](bool on) { return base::Json{{"ok", true}, {"enabled", on}}; };
  actions.poll_live_snapshot = [recorded](const std::optional<std::string>& tab) {
    const std::lock_guard lock(recorded->mutex);
    // Stored as the optional it is, so a missing tab stays distinct from an empty one.
    recorded->polled_tabs.push_back(tab);
    return base::Json{{"game", {{"running", false}}}, {"msg", "Sin juego"}};
  };
  actions.is_game_running = [recorded] { return recorded->game_running.load(); };
  actions.watched_game = [recorded]() -> std::optional<base::Json> {
    const std::lock_guard lock(recorded->mutex);
    if (recorded->watched_game.is_null()) return std::nullopt;
    return recorded->watched_game;
  };
  actions.translate_json = [](const base::Json& value) {
    base::Json copy = value;
    // Only msg at the top level changes, so a reply such as {"error": ...} passes through as it
    // is. A msg that is not a string would make get throw.
    if (copy.is_object() && copy.contains("msg")) copy["msg"] = "EN:" + copy["msg"].get<std::string>();
    return copy;
  };
  context.open_addresses.help = "help-address";
  context.open_addresses.download = "download-address";
  context.open_addresses.mail = "someone-at-maker";
  return context;
}

HttpRequest get(std::string target, HeaderList headers) {
  return HttpRequest{"GET", std::move(target), std::move(headers), {}};
}

HttpRequest post(std::string target, std::string body, HeaderList headers) {
  return HttpRequest{"POST", std::move(target), std::move(headers), std::move(body)};
}

HttpRequest post_with_token(std::string target, std::string body, HeaderList headers) {
  // Added after the caller's headers, so an X-Token given by the test comes first.
  headers.emplace_back("X-Token", std::string(kToken));
  return post(std::move(target), std::move(body), std::move(headers));
}

base::Json reply_json(const HttpReply& reply) {
  auto value = base::parse_json(reply.body);
  // A body that does not parse becomes a JSON string holding it, so a failed comparison prints the
  // raw text.
  return value ? *value : base::Json("<not json: " + reply.body + ">");
}

std::string header_of(const HttpReply& reply, std::string_view name) {
  const auto value = header_value(reply.headers, name);
  // Keeps a missing header distinct from one whose value is empty.
  return value ? std::string(*value) : std::string("<none>");
}

}  // namespace vq::app::testing
