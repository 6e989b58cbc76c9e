/*
 * Builds traced routes hop by hop and checks the verdict on them: level, place of the delay,
 * advice and whether an optimizer may help. The analysis also writes into the hops it is given, so
 * tests pass named lists and inspect them afterwards. Its last argument holds the distance, the
 * lowest ping and two more connection figures, and a test sets just what should tip the level. The
 * text helpers for places, networks and kilometres are tested at the end.
 */
#include "network/route_rating.h"

#include <gtest/gtest.h>

namespace vq::network {
namespace {

using base::Json;

// A null time makes a silent hop: no address, full loss and no `private` key. The extra fields are
// written last, so they can override any default, the address included.
Json hop(int n, Json rtt, Json extra = Json::object()) {
  Json record{{"n", n},
              {"ip", rtt.is_null() ? Json() : Json("203.0.113." + std::to_string(n))},
              {"rtt", rtt},
              {"loss", rtt.is_null() ? Json(100) : Json(0.0)}};
  if (!rtt.is_null()) record["private"] = false;
  for (const auto& [key, value] : extra.items()) record[key] = value;
  return record;
}

Json private_hop(int n, double rtt) { return hop(n, rtt, {{"private", true}, {"ip", "192.168.1.1"}}); }

TEST(RouteRating, WithoutAnyAnswerThereIsNoData) {
  // One silent hop gives nothing to rate, and the analysis leaves the hop without a `kind`.
  Json none = Json::array({hop(1, nullptr)});
  const Json rating = route_analysis(none, std::nullopt, Json::object(), {});
  EXPECT_EQ(rating["level"], "gray");
  EXPECT_EQ(rating["label"], "Sin datos");
  EXPECT_TRUE(rating["base"].is_null());
  EXPECT_FALSE(none[0].contains("kind"));

  // An answer from the home router alone says nothing about the route, so the level stays gray.
  Json home_only = Json::array({private_hop(1, 1.2)});
  EXPECT_EQ(route_analysis(home_only, std::nullopt, Json::object(), {})["level"], "gray");

  // Without a measured ping the time of the last public hop serves as the base.
  Json public_last = Json::array({private_hop(1, 1.0), hop(2, 41.3)});
  const Json rated = route_analysis(public_last, std::nullopt, Json::object(), {});
  EXPECT_EQ(rated["base"], 41.3);
  EXPECT_EQ(rated["level"], "green");
}

TEST(RouteRating, ExcessOverTheDistanceSetsTheLevel) {
  struct Case {
    std::optional<double> distance;
    double min_ping;
    const char* level;
    Json excess;
  };
  // 1000 km allow 23 ms, and the excess is the lowest ping less that: 60 gives 37 and red, 40
  // gives 17 and yellow, 30 gives 7 and green. Without a distance there is no excess, so even 300
  // ms stay green.
  for (const Case& c : {Case{1000, 60, "red", 37.0}, Case{1000, 30, "green", 7.0},
                        Case{1000, 40, "yellow", 17.0}, Case{std::nullopt, 300, "green", nullptr}}) {
    Json hops = Json::array({hop(1, 5.0)});
    const Json rating =
        route_analysis(hops, std::nullopt, Json::object(), {c.distance, c.min_ping, 0.0, 0.0});
    EXPECT_EQ(rating["level"], c.level) << c.min_ping;
    EXPECT_EQ(rating["excess"], c.excess) << c.min_ping;
    EXPECT_EQ(rating["expected"], c.distance ? Json(23.0) : Json());
  }
  Json hops = Json::array({hop(1, 5.0)});
  // With no distance to judge by, the last two figures set the level on their own: 3.0 in the
  // third gives red, 5.0 in the fourth gives yellow.
  EXPECT_EQ(route_analysis(hops, std::nullopt, Json::object(), {std::nullopt, 20, 3.0, 0.0})["level"], "red");
  EXPECT_EQ(route_analysis(hops, std::nullopt, Json::object(), {std::nullopt, 20, 0.0, 5.0})["level"],
            "yellow");
}

TEST(RouteRating, FloorTimesFindTheJumps) {
  // A router may answer slowly yet forward quickly, so a hop's effective time is the lowest from
  // it to the end: 30 falls to 12 because hop 3 took 12. The one jump left is 12 to 40, or 28 ms;
  // the rise from 5 to 12 is too small to count.
  Json hops = Json::array({hop(1, 5.0), hop(2, 30.0), hop(3, 12.0), hop(4, 40.0)});
  const Json rating = route_analysis(hops, std::nullopt, Json::object(), {std::nullopt, 40, 0.0, 0.0});
  EXPECT_EQ(hops[0]["eff"], 5.0);
  EXPECT_EQ(hops[1]["eff"], 12.0);
  EXPECT_EQ(hops[2]["eff"], 12.0);
  EXPECT_EQ(hops[3]["eff"], 40.0);
  ASSERT_EQ(rating["jumps"].size(), 1u);
  EXPECT_EQ(rating["jumps"][0]["ms"], 28.0);
  EXPECT_EQ(rating["jumps"][0]["from"], 3);
  // A green route keeps its jumps but points nowhere.
  EXPECT_EQ(rating["level"], "green");
  EXPECT_TRUE(rating["where"].is_null());
  EXPECT_EQ(rating["advice"], "Ruta directa y estable: no necesitas un optimizador de rutas.");
  EXPECT_EQ(rating["optimizer"], false);

  // 2000 km between two located hops allow 30 ms of a 35 ms rise.
  Json far =
      Json::array({hop(1, 10.0, {{"lat", 0.0}, {"lon", 0.0}}),
                   hop(2, 45.0, {{"lat", 0.0}, {"lon", 2000 / 12742.0 * 2 * 180 / 3.141592653589793}})});
  // The 5 ms left after that allowance are no jump. The longitude above is 2000 km of equator in
  // degrees, with 12742 km as the Earth's diameter.
  EXPECT_TRUE(route_analysis(far, std::nullopt, Json::object(), {})["jumps"].empty());
}

TEST(RouteRating, PersistentLossFromAHopIsALossyStart) {
  // The loss begins at hop 2 and lasts to the end, which makes the route red although its ping is
  // low.
  Json lossy = Json::array({hop(1, 5.0), hop(2, 8.0, {{"loss", 67.0}}), hop(3, 9.0, {{"loss", 67.0}})});
  const Json rating = route_analysis(lossy, std::nullopt, Json::object(), {std::nullopt, 20, 0.0, 0.0});
  EXPECT_EQ(rating["lossy_from"], 2);
  EXPECT_EQ(rating["level"], "red");
  EXPECT_EQ(rating["where"], "ruta");
  EXPECT_EQ(
      rating["advice"],
      "Hay pérdida de paquetes desde el salto 2 hasta el servidor. Una ruta alternativa (tipo ExitLag) puede "
      "ayudar si se repite en varias partidas.");

  // Loss at the last hop alone is not taken as the start of a lossy stretch.
  Json last_only = Json::array({hop(1, 5.0), hop(2, 20.0), hop(3, 21.0, {{"loss", 67.0}})});
  EXPECT_TRUE(route_analysis(last_only, std::nullopt, Json::object(), {})["lossy_from"].is_null());
}

TEST(RouteRating, SlowHomeNetworkIsNamedFirst) {
  // 6.2 ms to the router are enough for yellow without any other fault, and no optimizer can help
  // inside the home. The advice rounds the time to 6.
  Json hops = Json::array({private_hop(1, 6.2), hop(2, 12.0)});
  const Json rating = route_analysis(hops, std::nullopt, Json::object(), {std::nullopt, 12, 0.0, 0.0});
  EXPECT_EQ(rating["level"], "yellow");
  EXPECT_EQ(rating["where"], "local");
  EXPECT_EQ(rating["optimizer"], false);
  EXPECT_EQ(rating["local_ms"], 6.2);
  EXPECT_EQ(
      rating["advice"],
      "Tu propia red ya tarda 6 ms en llegar al router (lo normal es 1–2 ms). Suele ser el Wi-Fi: usa cable, "
      "o acerca la PC al router y evita la banda de 2.4 GHz.");
}

// A yellow route whose worst jump leads from the home network into the provider.
Json access_route(int from, int to) {
  Json hops = Json::array();
  // Hops up to `from` are private at 1 ms, and the next one answers at 30, so the jump is 29 ms
  // wherever it falls.
  for (int n = 1; n < from; ++n) hops.push_back(private_hop(n, 1.0));
  hops.push_back(private_hop(from, 1.0));
  hops.push_back(hop(to, 30.0, {{"org", "AS64500 Red Ejemplo"}, {"city", "Madrid"}}));
  return hops;
}

TEST(RouteRating, TheWorstJumpPointsToItsPlace) {
  const Json own{{"org", "AS64500 Red Ejemplo"}};
  const Json server{{"org", "AS64999 Servidores"}};
  Json near = access_route(3, 4);
  // The 1.0 keeps the route from being green, as a green route names no place. The hop shares its
  // network with the own address, which makes it the provider's.
  Json rating = route_analysis(near, own, server, {std::nullopt, 30, 1.0, 0.0});
  EXPECT_EQ(near[3]["kind"], "isp");
  EXPECT_EQ(rating["where"], "acceso");
  EXPECT_EQ(rating["optimizer"], false);

  // The same jump, but ending at hop 6 instead of 4, counts as the route and no longer as the
  // access line.
  Json farther = access_route(5, 6);
  rating = route_analysis(farther, own, server, {std::nullopt, 30, 1.0, 0.0});
  EXPECT_EQ(rating["where"], "ruta");
  EXPECT_EQ(rating["optimizer"], true);
  // Searching backwards from position 0 tests just the beginning. Here npos is wanted: the advice
  // must not open with the private address after the figures.
  EXPECT_EQ(rating["advice"].get<std::string>().rfind(
                "El retraso aparece al pasar de tu red a tu proveedor (saltos 5→6, +29 ms: 192.168.1.1", 0),
            std::string::npos);
}

TEST(RouteRating, LaterOfTwoEqualJumpsIsTheWorst) {
  // Both rises are 15 ms, and the later one is named. Numbering from 5 shows that the text uses
  // `n`, not the position in the list.
  Json hops = Json::array({hop(5, 5.0), hop(6, 20.0), hop(7, 35.0)});
  const Json rating = route_analysis(hops, std::nullopt, Json::object(), {std::nullopt, 35, 1.0, 0.0});
  ASSERT_EQ(rating["jumps"].size(), 2u);
  EXPECT_EQ(rating["advice"].get<std::string>().rfind(
                "El retraso aparece dentro de tu proveedor (saltos 6→7, +15 ms). ", 0),
            0u);
}

TEST(RouteRating, UnclearLatencyHasNoPlace) {
  // The excess is 60 - 23 = 37, hence red, but a single hop has no jump to blame. The optimizer is
  // then null, meaning undecided, rather than false.
  Json hops = Json::array({hop(1, 5.0)});
  const Json rating = route_analysis(hops, std::nullopt, Json::object(), {1000, 60, 0.0, 0.0});
  EXPECT_EQ(rating["level"], "red");
  EXPECT_TRUE(rating["where"].is_null());
  EXPECT_TRUE(rating["optimizer"].is_null());
  EXPECT_EQ(
      rating["advice"],
      "La latencia es algo alta para la distancia, pero no se ve un tramo claro donde aparezca. Revisa si se "
      "repite en otras partidas.");
}

TEST(RouteRating, DetourNamesTheCityAndTheExtraKilometres) {
  // Madrid to Lisbon through Frankfurt.
  const Json own{{"lat", 40.4168}, {"lon", -3.7038}};
  const Json server{{"lat", 38.7223}, {"lon", -9.1393}};
  const double distance = great_circle_km(40.4168, -3.7038, 38.7223, -9.1393);
  Json hops =
      Json::array({hop(1, 10.0, {{"lat", 50.1109}, {"lon", 8.6821}, {"city", "Frankfurt"}, {"cc", "DE"}})});
  const Json rating = route_analysis(hops, own, server, {distance, 80, 0.0, 0.0});
  ASSERT_TRUE(rating["detour"].is_object());
  // The way through Frankfurt less the direct one: about 1446 + 1890 - 502 = 2834 km, which is why
  // the advice starts its figure with "2,".
  const double extra = geo_distance_km(40.4168, -3.7038, 38.7223, -9.1393, hops[0]) - distance;
  EXPECT_EQ(rating["detour"]["extra_km"], std::round(extra));
  EXPECT_EQ(rating["detour"]["city"], "Frankfurt");
  EXPECT_EQ(rating["where"], "ruta");
  const std::string advice = rating["advice"].get<std::string>();
  EXPECT_NE(advice.find("La ruta parece pasar por Frankfurt (≈2,"), std::string::npos) << advice;
}

TEST(RouteRating, DetourKilometresGroupThousandsAtEveryWidth) {
  struct Case {
    double km;
    const char* text;
  };
  // The first group has one to three digits, a minus sign is followed by no comma, and fractions
  // are cut, not rounded: 1234.9 gives 1,234.
  for (const Case& c : {Case{7, "7"}, Case{42, "42"}, Case{612, "612"}, Case{1234, "1,234"},
                        Case{10612, "10,612"}, Case{106123, "106,123"}, Case{1061234, "1,061,234"},
                        Case{10612345, "10,612,345"}, Case{123456789, "123,456,789"}, Case{-10612, "-10,612"},
                        Case{-999, "-999"}, Case{1234.9, "1,234"}, Case{0, "0"}}) {
    EXPECT_EQ(grouped_thousands(c.km), c.text) << c.km;
  }
  // Converting a double beyond the 64-bit range is undefined in C++, so the value has to be
  // limited first.
  EXPECT_EQ(grouped_thousands(-1e300), "-9,223,372,036,854,775,808");
}

TEST(RouteRating, PlaceTextsOfNetworks) {
  // Without an AS number in front, the whole text serves as the key.
  EXPECT_EQ(as_number("AS64500 Red Ejemplo"), "AS64500");
  EXPECT_EQ(as_number("Red Ejemplo"), "Red Ejemplo");
  EXPECT_EQ(as_org_name("AS64500 Red Ejemplo"), "Red Ejemplo");
  // The separator appears only when both parts are present.
  EXPECT_EQ(hop_place_label("AS64500 Red Ejemplo", "Madrid"), "Red Ejemplo · Madrid");
  EXPECT_EQ(hop_place_label(nullptr, "Paris"), "Paris");
  EXPECT_EQ(hop_place_label(nullptr, nullptr), "");
  EXPECT_EQ(hop_place_label("Red Ejemplo", nullptr), "Red Ejemplo");
}

}  // namespace
}  // namespace vq::network
