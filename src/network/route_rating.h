// The verdict on one traced route: how far the ping lies above what the distance explains, where
// along the path delay or loss begins, whether the path makes a detour, and one piece of advice.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::network {

struct RouteFigures {
  std::optional<double> distance_km;
  std::optional<double> min_ping_ms;
  std::optional<double> loss_pct;
  std::optional<double> jitter_ms;
};

// Rates the hops (adding `kind` and, on answered hops, `eff`) against the two places and the ping figures.
base::Json route_analysis(base::Json& hops, const std::optional<base::Json>& own_geo,
                          const base::Json& server_geo, const RouteFigures& figures);

// The great-circle length from point 1 through `via` (its `lat` and `lon`) to point 2, in km.
double geo_distance_km(double lat1, double lon1, double lat2, double lon2, const base::Json& via);
double great_circle_km(double lat1, double lon1, double lat2, double lon2);

// A whole number (the fraction cut) with "," between groups of three digits: 1,234 and -10,612.
std::string grouped_thousands(double value);

std::string as_number(std::string_view org);
std::string as_org_name(std::string_view org);
std::string hop_place_label(const base::Json& org, const base::Json& city);

}  // namespace vq::network
