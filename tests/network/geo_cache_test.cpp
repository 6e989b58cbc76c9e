/*
 * Replaces the cache's fetch function with one that looks canned answers up by URL, then checks
 * what a lookup returns, what it stores and which service it asks. The second service is scripted
 * for the cases where the first gives nothing usable. Times are passed in as plain numbers, so
 * expiry and eviction are tested without waiting. The converters for each service's answer are
 * also called directly with odd values.
 */
#include "network/geo_cache.h"

#include <gtest/gtest.h>

#include "network/geo_threads.h"
#include "watch_fixture.h"

namespace vq::network {
namespace {

using base::Json;

// The two services as the test scripts them, by URL; every URL asked is logged.
struct FakeServices {
  // A URL without an entry here reads as a request that gave nothing, so a test makes a service
  // fail by leaving it out.
  std::map<std::string, Json> answers;
  std::vector<std::string> asked;

  // The returned function keeps a pointer to this object, which must therefore outlive it and keep
  // its address.
  GetJsonFn get() {
    return [this](const std::string& url) -> std::optional<Json> {
      asked.push_back(url);
      const auto found = answers.find(url);
      if (found == answers.end()) return std::nullopt;
      return found->second;
    };
  }
};

// The fake matches whole URLs, so this text has to equal the query the cache sends, field order
// included.
constexpr const char* kFallbackQuery =
    "?fields=status,countryCode,regionName,city,isp,org,as,lat,lon,reverse";

struct GeoCacheTest : ::testing::Test {
  // Declared ahead of `cache`: members are initialised in order, and the reference is bound
  // through fixture.state.
  testing::WatchFixture fixture;
  FakeServices services;
  GeoCache& cache = fixture.state->geo_cache;

  void SetUp() override {
    // This base ends in a slash and the other does not; the two URL helpers below add their paths
    // accordingly.
    cache.primary_url = "http://127.0.0.1:18401/";
    cache.fallback_url = "http://127.0.0.1:18402";
    cache.get_json = services.get();
  }
  std::string primary(const std::string& address) { return "http://127.0.0.1:18401/" + address + "/json"; }
  std::string fallback(const std::string& address) {
    return "http://127.0.0.1:18402/json/" + address + kFallbackQuery;
  }
};

TEST_F(GeoCacheTest, FirstServiceAnswerBecomesAPlaceAndIsKept) {
  services.answers[primary("203.0.113.9")] = Json{{"city", "Madrid"},          {"region", "Madrid"},
                                                  {"country", "ES"},           {"org", "AS64500 Red Ejemplo"},
                                                  {"hostname", "srv.example"}, {"loc", "40.41,-3.70"}};
  const std::optional<Json> geo = geo_lookup(cache, "203.0.113.9", 1000);
  ASSERT_TRUE(geo);
  EXPECT_EQ(
      base::json_compact(*geo),
      R"({"city":"Madrid","region":"Madrid","cc":"ES","org":"AS64500 Red Ejemplo","host":"srv.example",)"
      R"("lat":40.41,"lon":-3.7,"country":"España","_t":1000.0})");
  // The stored entry equals the returned one, `_t` included, the time of the lookup that eviction
  // and expiry go by.
  EXPECT_EQ(fixture.files->json("geoip_cache.json")->at("203.0.113.9"), *geo);
  // A server's place never expires.
  EXPECT_EQ(geo_lookup(cache, "203.0.113.9", 1e9), geo);
  EXPECT_EQ(services.asked.size(), 1u);
}

TEST_F(GeoCacheTest, CoordinatesAndCountriesAsTheServiceWritesThem) {
  // Without a comma there is no coordinate pair, so even a valid first number is dropped.
  EXPECT_TRUE((*geo_from_primary(Json{{"city", "x"}, {"loc", "40.5"}}))["lat"].is_null());
  // With a comma each half is read by itself: "north" becomes null while -3.5 survives.
  const Json half = *geo_from_primary(Json{{"city", "x"}, {"loc", "north,-3.5"}});
  EXPECT_TRUE(half["lat"].is_null());
  EXPECT_EQ(half["lon"], -3.5);
  // A code without a Spanish name comes back unchanged, and null stays null instead of becoming
  // text.
  EXPECT_EQ(spanish_country("PT"), "PT");
  EXPECT_EQ(spanish_country(""), "");
  EXPECT_EQ(spanish_country("AE"), "Emiratos Árabes");
  EXPECT_TRUE(spanish_country(nullptr).is_null());
}

TEST_F(GeoCacheTest, BogonAndEmptyAnswersFallToTheSecondService) {
  // The bogon mark outweighs the city beside it, so this answer is refused just like the empty
  // array.
  services.answers[primary("203.0.113.1")] = Json{{"bogon", true}, {"city", "x"}};
  services.answers[primary("203.0.113.2")] = Json::array();
  for (const char* address : {"203.0.113.1", "203.0.113.2"}) {
    // The empty `as` is passed over, and `org` is taken before `isp`: "Red", not "I".
    services.answers[fallback(address)] =
        Json{{"status", "success"}, {"city", "Lima"}, {"countryCode", "PE"}, {"as", ""},
             {"org", "Red"},        {"isp", "I"}};
    const std::optional<Json> geo = geo_lookup(cache, address, 5);
    ASSERT_TRUE(geo) << address;
    EXPECT_EQ((*geo)["org"], "Red");
    EXPECT_EQ((*geo)["country"], "Perú");
  }
}

TEST_F(GeoCacheTest, AnAnswerThatSaysNothingIsNoAnswer) {
  // The first service is left unscripted and the second succeeds without a single fact. Two
  // lookups at two services each make the four requests counted below.
  services.answers[fallback("203.0.113.3")] = Json{{"status", "success"}};
  EXPECT_FALSE(geo_lookup(cache, "203.0.113.3", 5));
  EXPECT_FALSE(geo_lookup(cache, "203.0.113.3", 6));
  EXPECT_EQ(services.asked.size(), 4u);  // asked again: nothing was kept
  EXPECT_EQ(fixture.files->writes, 0);
}

TEST_F(GeoCacheTest, SecondServiceOperatorChoice) {
  struct Case {
    Json answer;
    Json org;
  };
  // The first non-empty text wins, all empty gives an empty text, and a number in `as` gives null.
  for (const Case& c : {Case{{{"as", "AS1 A"}, {"org", "B"}}, "AS1 A"},
                        Case{{{"as", ""}, {"org", ""}, {"isp", ""}}, ""}, Case{{{"as", 5}}, nullptr}}) {
    Json answer = c.answer;
    answer["status"] = "success";
    answer["city"] = "x";
    EXPECT_EQ((*geo_from_fallback(answer))["org"], c.org) << answer;
  }
  EXPECT_FALSE(geo_from_fallback(Json{{"status", "fail"}, {"city", "x"}}));
}

TEST_F(GeoCacheTest, OwnPlaceIsAskedAgainAfterADay) {
  // The own place is asked for without an address in the path, so the primary() helper does not
  // fit.
  services.answers["http://127.0.0.1:18401/json"] = Json{{"city", "Bogotá"}, {"country", "CO"}};
  ASSERT_TRUE(geo_lookup(cache, "self", 0));
  // A place stored at 0 still serves at 86,399 seconds and is stale at exactly 86,400.
  EXPECT_TRUE(geo_lookup(cache, "self", 86'399));
  EXPECT_EQ(services.asked.size(), 1u);
  EXPECT_TRUE(geo_lookup(cache, "self", 86'400));
  EXPECT_EQ(services.asked.size(), 2u);
}

TEST_F(GeoCacheTest, OffAsksNothing) {
  cache.enabled = false;
  EXPECT_FALSE(geo_lookup(cache, "self", 0));
  EXPECT_TRUE(services.asked.empty());
}

TEST_F(GeoCacheTest, TheOldestOf301PlacesGoes) {
  Json entries = Json::object();
  for (int i = 0; i < 300; ++i)
    cache_geo_entry(entries, "10.0.0." + std::to_string(i), Json{{"_t", 1000 + i}});
  // Replacing a key keeps the count at 300, so nothing is evicted yet. The next new key makes 301,
  // and the entry with the smallest `_t`, now 1, has to go.
  cache_geo_entry(entries, "10.0.0.5", Json{{"_t", 1}});  // replaced in place, now the oldest
  cache_geo_entry(entries, "new", Json{{"_t", 5000}});
  EXPECT_EQ(entries.size(), 300u);
  EXPECT_FALSE(entries.contains("10.0.0.5"));
  // The last entry took the freed place.
  EXPECT_EQ(std::next(entries.begin(), 5).key(), "new");
}

TEST_F(GeoCacheTest, ServerPlaceWithItsReverseNameOnlyWhileOnThatServer) {
  fixture.state->watch.lock()->server = "203.0.113.7";
  const ReverseNameFn reverse = [](const std::string&) { return std::optional<std::string>("game.example"); };
  // Neither service is scripted, so the reverse name is all that is known of the server.
  server_geo_thread(*fixture.state, "203.0.113.7", reverse, 10);
  EXPECT_EQ(fixture.state->watch.lock()->server_geo, (Json{{"host", "game.example"}}));

  fixture.state->watch.lock()->server = "203.0.113.8";
  fixture.state->watch.lock()->server_geo = Json::object();
  // The watcher has moved on to another address, so the late result for the first one is dropped.
  server_geo_thread(*fixture.state, "203.0.113.7", reverse, 10);
  EXPECT_EQ(fixture.state->watch.lock()->server_geo, Json::object());
}

}  // namespace
}  // namespace vq::network
