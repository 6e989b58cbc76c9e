/*
 * Tests the matches feature at three depths: query and body parsing with fake callbacks, the same
 * route over a real store, and the host object through which the matches code reaches the back
 * end. In the store test, frames travel from the hub through the sink that `start_match_store`
 * registers into the open match's slot. Preferences and the latest analysis are shared through the
 * fixture, so a change on one side shows on the other.
 */
#include "app/match_routes.h"

#include <gtest/gtest.h>

#include "app/match_host.h"
#include "app/router.h"
#include "backend_fixture.h"
#include "base/json.h"
#include "file_helpers.h"
#include "frames/frame_record.h"
#include "matches/match_store.h"

namespace vq::app {
namespace {

using base::Json;
using namespace vq::app::testing;

TEST(MatchRoutes, TheQueryGivesTheSelectionAndTheBodyTheAction) {
  ServerContext context = bare_context();
  Json seen;
  context.matches.view = [&seen](std::optional<std::uint64_t> sel, std::optional<std::uint64_t> vs,
                                 const std::string& cmap) {
    // An absent selection is recorded as null, which keeps it apart from match 0.
    seen = Json{{"sel", sel ? Json(*sel) : Json()}, {"vs", vs ? Json(*vs) : Json()}, {"cmap", cmap}};
    return Json{{"view", true}};
  };
  context.matches.action = [](const Json& body) { return Json{{"echo", body}}; };

  EXPECT_EQ(reply_json(route_request(get("/api/matches?sel=12&vs=x"), context)), (Json{{"view", true}}));
  // `vs=x` is no number and becomes null without failing the request; a missing `cmap` becomes
  // `all`.
  EXPECT_EQ(seen, (Json{{"sel", 12}, {"vs", nullptr}, {"cmap", "all"}}));
  route_request(get("/api/matches?sel=-1&cmap=chico"), context);
  // -1 does not fit an unsigned selection, so it counts as none rather than wrapping to a huge
  // number.
  EXPECT_EQ(seen, (Json{{"sel", nullptr}, {"vs", nullptr}, {"cmap", "chico"}}));

  const Json body{{"action", "pending"}};
  EXPECT_EQ(reply_json(route_request(post_with_token("/api/matches", base::json_compact(body)), context)),
            (Json{{"echo", body}}));
  // The same body without the token is refused with 403.
  EXPECT_EQ(route_request(post("/api/matches", base::json_compact(body)), context).status, 403);
}

TEST(MatchRoutes, TheBackEndsStoreAnswersThePage) {
  BackendFixture fixture(Json::object(), Json{{"analysis", true}});
  const auto hub = std::make_shared<frames::FrameHub>();
  // This must run before the route is used, as it sets up the store that `match_actions` and
  // `backend_matches` work with.
  start_match_store(*fixture.backend, fixture.folder.path(), hub);
  ASSERT_EQ(hub->sinks.lock()->size(), 1u);

  ServerContext context = bare_context();
  context.matches = match_actions(fixture.backend);
  const Json view = reply_json(route_request(get("/api/matches"), context));
  EXPECT_EQ(view["enabled"], true);
  EXPECT_EQ(view["current"]["state"], "waiting");

  const Json reply = reply_json(
      route_request(post_with_token("/api/matches", R"({"action": "enable", "on": false})"), context));
  EXPECT_EQ(reply["msg"], "Modo análisis desactivado.");
  // Switching the mode off through the route also changes the saved preference, not just the
  // store's state.
  EXPECT_EQ(fixture.view->preferences.snapshot()["analysis"], false);

  // The sink counts only while a match is open.
  matches::MatchStore& store = common::backend_matches(*fixture.backend);
  *store.frames.lock() = matches::FrameSlot{};
  (*hub->sinks.lock())[0](frames::FrameRecord{.ft = 8.0});
  EXPECT_EQ((*store.frames.lock())->match.frames, 1u);
}

TEST(MatchHost, AnswersFromTheBackEnd) {
  BackendFixture fixture(Json{{"port", 9000}});
  BackendMatchHost host(*fixture.backend);
  EXPECT_EQ(host.app_config()["port"], 9000);
  EXPECT_EQ(host.cpu_topology(), Json::object());
  *fixture.backend->analysis.lock() = Json{{"info", {{"cpu_topology", 0}}}};
  // A topology that is not an object, here 0, reads as an empty object, just as when no analysis
  // exists.
  EXPECT_EQ(host.cpu_topology(), Json::object());
  *fixture.backend->analysis.lock() = Json{{"info", {{"cpu_topology", {{"threads", 16}}}}}};
  EXPECT_EQ(host.cpu_topology(), (Json{{"threads", 16}}));
  fixture.set_game_running(true);
  EXPECT_TRUE(host.game_running());
  EXPECT_FALSE(host.recognised_map(1e12));
  host.set_prefs(Json{{"analysis", 1}});
  EXPECT_EQ(host.get_prefs(), (Json{{"analysis", 1}}));
}

TEST(MatchHost, WritesTheGameSettingsThroughTheSettingsWriter) {
  BackendFixture fixture(Json::object());
  BackendMatchHost host(*fixture.backend);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vq_match_host_write";
  // An aborted run may have left files behind, and old backups would confuse the checks.
  std::filesystem::remove_all(folder);
  const std::filesystem::path file = folder / "s.1.0.cod25.txt0";
  write_file(file, "A = 1\r\nB = 2\r\n");
  const auto done =
      host.write_game_config(Json::array({{{"uid", "A"}, {"to", "5"}}}), file, folder / "respaldos");
  ASSERT_TRUE(done.ok()) << done.error();
  EXPECT_EQ(done->changed, 1u);
  // Only the value of `A` changes. The CRLF line ends survive, which the helpers can show because
  // they read and write in binary mode.
  EXPECT_EQ(read_file(file), "A = 5\r\nB = 2\r\n");
  ASSERT_EQ(done->backups.size(), 1u);
  // The backup holds the text from before the write, so the change can be undone.
  EXPECT_EQ(read_file(done->backups[0]["backup"].get<std::string>()), "A = 1\r\nB = 2\r\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vq::app
