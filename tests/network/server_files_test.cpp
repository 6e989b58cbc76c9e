// The two files of the watcher: the server visits and the rated routes per place.
#include <gtest/gtest.h>

#include "network/route_records.h"
#include "network/server_history.h"
#include "watch_fixture.h"

namespace vq::network {
namespace {

using base::Json;

struct ServerHistory : ::testing::Test {
  testing::WatchFixture fixture;
  NetWatchState& state = *fixture.state;

  // Puts the state in the middle of a visit. The pings are appended to whatever samples are
  // already there.
  void open_visit(double since, std::vector<std::optional<double>> pings, Json geo = Json::object()) {
    const auto watch = state.watch.lock();
    watch->server = "203.0.113.9";
    watch->server_port = 30000;
    watch->server_since = since;
    watch->ping_mode = "direct";
    watch->server_geo = std::move(geo);
    for (const auto& ping : pings) watch->ping_samples.push(ping);
  }
};

TEST_F(ServerHistory, AClosedVisitIsWrittenInFront) {
  fixture.files->texts["servidores.json"] = R"([{"ip": "old"}])";
  // Lost pings do not enter the entry's ping: 20 and 22 give 21.0. The visit runs from 1000 to
  // 1090, which is 1.5 minutes.
  open_visit(1000, {20.0, std::nullopt, 22.0, std::nullopt},
             Json{{"city", "Madrid"}, {"region", "Madrid"}, {"country", "España"}, {"org", "AS1 Red"}});
  // One call closes the old visit and opens the next, so everything tied to the old server must be
  // reset with it, or its pings and place would be shown for the new one.
  record_server_history(state, Endpoint{"203.0.113.50", 40000}, 1090);
  const Json file = *fixture.files->json("servidores.json");
  ASSERT_EQ(file.size(), 2u);
  const Json& entry = file[0];
  EXPECT_EQ(entry["minutes"], 1.5);
  EXPECT_EQ(entry["ping"], 21.0);
  EXPECT_EQ(entry["when"].get<std::string>().size(), 16u);
  EXPECT_EQ(entry["city"], "Madrid");
  EXPECT_EQ(file[1]["ip"], "old");
  // Pretty-printed, two blanks deep.
  EXPECT_EQ(fixture.files->texts["servidores.json"].substr(0, 14), "[\n  {\n    \"ip\"");

  const auto watch = state.watch.lock();
  EXPECT_EQ(watch->server, "203.0.113.50");
  EXPECT_EQ(watch->server_since, 1090.0);
  EXPECT_TRUE(watch->ping_samples.empty());
  EXPECT_FALSE(watch->ping_mode);
  EXPECT_EQ(watch->server_geo, Json::object());
  // The new server's place is requested once, and the old one's not again.
  EXPECT_EQ(*fixture.located, std::vector<std::string>{"203.0.113.50"});
}

TEST_F(ServerHistory, AVisitWithoutAnAnswerLeavesNoEntry) {
  open_visit(1000, {std::nullopt, std::nullopt});
  // No next server: the state is cleared even though the visit is not written, and no place is
  // looked up.
  record_server_history(state, std::nullopt, 1100);
  EXPECT_FALSE(fixture.files->json("servidores.json"));
  EXPECT_FALSE(state.watch.lock()->server);
  EXPECT_TRUE(fixture.located->empty());
}

TEST_F(ServerHistory, TheListKeepsFortyAndReplacesWhatIsNotAList) {
  Json forty = Json::array();
  // Named 0 to 39 from the front. The new entry goes first and pushes out "39", so "38" ends the
  // list.
  for (int i = 0; i < 40; ++i) forty.push_back(Json{{"ip", std::to_string(i)}});
  const Json full = push_history_entry(forty, Json{{"ip", "new"}});
  EXPECT_EQ(full.size(), 40u);
  EXPECT_EQ(full[39]["ip"], "38");

  fixture.files->texts["servidores.json"] = R"({"ip": "not a list"})";
  open_visit(1000, {30.0});
  record_server_history(state, std::nullopt, 1010);
  const Json file = *fixture.files->json("servidores.json");
  ASSERT_EQ(file.size(), 1u);
  // Facts missing from the place are written as null, so each entry has the same keys.
  for (const char* key : {"city", "region", "country", "org"}) EXPECT_TRUE(file[0][key].is_null()) << key;
  // 10 seconds are 0.17 minutes, rounded to one decimal.
  EXPECT_EQ(file[0]["minutes"], 0.2);
}

Json route(const char* level) { return Json{{"level", level}, {"excess", 4.5}}; }
// The place key drops the AS number, so this server is filed under "Madrid · ES · Example Net".
const Json kMadrid{{"city", "Madrid"}, {"cc", "ES"}, {"org", "AS12345 Example Net"}};

TEST(RouteRecords, OneStayKeepsOneRecord) {
  Json file = add_route_record(std::nullopt, kMadrid, route("green"), "203.0.113.9", 1000);
  // The same address 300 seconds later belongs to the same stay, so the newer rating replaces the
  // older.
  file = add_route_record(file, kMadrid, route("red"), "203.0.113.9", 1300);
  const Json& list = file["Madrid · ES · Example Net"];
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(base::json_compact(list[0]), R"({"t":1300.0,"ip":"203.0.113.9","level":"red","excess":4.5})");

  // 360 seconds after the last record a new stay begins. One second later a different address also
  // gets its own record, in front of the others.
  file = add_route_record(file, kMadrid, route("yellow"), "203.0.113.9", 1300 + 360);
  file = add_route_record(file, kMadrid, route("yellow"), "203.0.113.77", 1300 + 361);
  EXPECT_EQ(file["Madrid · ES · Example Net"].size(), 3u);
  EXPECT_EQ(file["Madrid · ES · Example Net"][0]["ip"], "203.0.113.77");
}

TEST(RouteRecords, TwelvePerPlaceAndFortyPlaces) {
  Json file = Json::object();
  // 1000 seconds apart, each rating is a stay of its own. The thirteenth pushes out the oldest, at
  // 0, leaving 1000 at the end.
  for (int i = 0; i < 13; ++i)
    file = add_route_record(file, kMadrid, route("green"), "203.0.113.9", 1000.0 * i);
  EXPECT_EQ(file["Madrid · ES · Example Net"].size(), 12u);
  EXPECT_EQ(file["Madrid · ES · Example Net"][11]["t"], 1000.0);

  // Madrid's newest record is from 12,000 and the other places start at 100,000, so Madrid is the
  // one removed when the forty-first place arrives.
  for (int i = 0; i < 40; ++i)
    file = add_route_record(file, Json{{"city", "C" + std::to_string(i)}}, route("green"), "x", 100000.0 + i);
  EXPECT_EQ(file.size(), 40u);
  EXPECT_FALSE(file.contains("Madrid · ES · Example Net"));
  // The last place took the removed one's position.
  EXPECT_EQ(file.begin().key(), "C39");
}

TEST(RouteRecords, PlacesAndDamagedFiles) {
  EXPECT_EQ(server_place(kMadrid), "Madrid · ES · Example Net");
  // Missing parts are skipped without a stray separator, and a city that is not text counts as
  // missing. With nothing left the place is "?".
  EXPECT_EQ(server_place(Json{{"org", "Example Net"}}), "Example Net");
  EXPECT_EQ(server_place(Json{{"city", 5}}), "?");
  // A file that is not an object is replaced by a new one, so the old array's contents are gone.
  const Json file = add_route_record(Json::array({1, 2}), Json::object(), route("red"), "x", 5);
  EXPECT_EQ(file.size(), 1u);
  EXPECT_EQ(file["?"].size(), 1u);
}

}  // namespace
}  // namespace vq::network
