// Rated routes remembered per server place in rutas.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "network/probes.h"

namespace vq::network {

inline constexpr std::string_view kRouteRecordsFile = "rutas.json";

// City, country code and operator of a place joined by " · "; "?" when all three are empty.
std::string server_place(const base::Json& geo);

// The file's object with the rating added under the server's place.
base::Json add_route_record(const std::optional<base::Json>& file, const base::Json& server_geo,
                            const base::Json& route, const std::string& address, double now);

void record_route(const StateFiles& files, const std::filesystem::path& data_path,
                  const base::Json& server_geo, const base::Json& route, const std::string& address,
                  double now);

}  // namespace vq::network
