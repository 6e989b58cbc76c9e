// The overlay's rows read the live snapshot as its producers write it: the network block of the
// server watcher and the game-mode features of the status step, not a shape written by hand.
#include <gtest/gtest.h>

#include "../network/watch_fixture.h"
#include "engine/backend_status.h"
#include "network/net_snapshot.h"
#include "overlay/overlay_items.h"

namespace vq::engine {
namespace {

using base::Json;

// Builds a snapshot with a server watched since 1900 and read at 2000. The values are chosen so
// that the rows expected below can be worked out by hand.
Json live_snapshot_with_a_server() {
  network::testing::WatchFixture fixture;
  {
    // The inner block ends the lock's life, so the watch is no longer held when the same state
    // goes to netgame_snapshot.
    const auto watch = fixture.state->watch.lock();
    watch->server = "203.0.113.9";
    watch->server_port = 30000;
    watch->server_since = 1900;
    // The empty optional is a ping without an answer: one in four gives the 25.0 % loss. The
    // answered pings 40, 44 and 42 give 42 ms, and the steps between them, 4 and 2, average to the
    // jitter of 3.0.
    for (const std::optional<double> ping :
         {std::optional(40.0), std::optional<double>(), std::optional(44.0), std::optional(42.0)}) {
      watch->ping_samples.push(ping);
    }
    watch->server_geo = Json{{"city", "Frankfurt"}, {"cc", "DE"}, {"lat", 50.1}, {"lon", 8.7}};
    watch->route = Json{{"level", "yellow"}, {"label", "Regular"}, {"hops", Json::array()}};
    // Bytes per second: 2 × 1048576, shown as 2.0 MB/s.
    watch->dl_samples.push(2'097'152);
  }
  Json snapshot = Json::object();
  snapshot["server"] = network::netgame_snapshot(*fixture.state, true, 2000);

  BackendStatusInputs status;
  status.play.services_paused_on = true;
  status.play.services_paused = 5;
  status.following_game = true;
  // The status fields are added to the same object that already holds the server block, so one
  // snapshot serves both kinds of row.
  set_backend_status(snapshot, std::move(status));
  return snapshot;
}

TEST(OverlayRows, TheNetworkAndPausedServiceItemsShowWhatTheSnapshotHolds) {
  const std::vector<overlay::OverlayRow> rows = overlay::overlay_model(
      live_snapshot_with_a_server(), Json::array({"ping", "jitter", "loss", "srvloc", "route", "dl", "svc"}),
      std::nullopt);
  const std::vector<overlay::OverlayRow> expected{
      {"ping", "Ping", "42", "ms", "green"},          {"jitter", "Jitter", "3.0", "ms", "green"},
      {"loss", "Pérdida", "25.0", "%", "red"},        {"srvloc", "Servidor", "Frankfurt, DE", "", "blue"},
      {"route", "Ruta", "Regular", "", "yellow"},     {"dl", "Descargas", "2.0", "MB/s", "yellow"},
      {"svc", "Servicios en pausa", "5", "", "blue"},
  };
  // Both sides go through rows_json, so the order of the rows counts along with their ids, labels,
  // units and colours.
  EXPECT_EQ(base::json_compact(overlay::rows_json(rows)), base::json_compact(overlay::rows_json(expected)));
}

TEST(OverlayRows, AServerWhoseRouteIsStillBeingTracedShowsADash) {
  network::testing::WatchFixture fixture;
  // The lock is a temporary that ends with this statement, before the snapshot is taken from the
  // same state.
  fixture.state->watch.lock()->server = "203.0.113.9";
  Json snapshot = Json::object();
  snapshot["server"] = network::netgame_snapshot(*fixture.state, true, 2000);
  const auto rows = overlay::overlay_model(snapshot, Json::array({"route", "srvloc", "ping"}), std::nullopt);
  // Only the address is known, so the place and the ping have no value to show either. The row id
  // in the message tells which item differs.
  for (const overlay::OverlayRow& row : rows) EXPECT_EQ(row.value, overlay::kNoData) << row.id;
}

}  // namespace
}  // namespace vq::engine
