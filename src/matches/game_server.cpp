/*
 * Builds one nested JSON object from the server's measurements, keeping its keys present and
 * writing null where an optional is unset or a place name is empty.
 */
#include "matches/game_server.h"

namespace vq::matches {
namespace {

// Tests presence, not size: a loss of 0.0 still goes out through json_number, and only an unset
// optional becomes null here.
base::Json optional_number(const std::optional<double>& value) {
  return value ? base::json_number(*value) : base::Json();
}

base::Json text_or_null(const std::string& text) { return text.empty() ? base::Json() : base::Json(text); }

}  // namespace

base::Json server_snapshot_part(const GameServerNow& server) {
  base::Json ping = base::Json::object();
  ping["last"] = optional_number(server.ping_ms);
  ping["jitter"] = optional_number(server.jitter_ms);
  ping["loss"] = optional_number(server.loss_percent);
  base::Json geo = base::Json::object();
  geo["city"] = text_or_null(server.city);
  geo["country"] = text_or_null(server.country);
  base::Json found = base::Json::object();
  found["ip"] = server.address;
  found["port"] = server.port;
  found["ping"] = std::move(ping);
  found["geo"] = std::move(geo);
  base::Json part = base::Json::object();
  part["server"] = std::move(found);
  // The nested braces make an object with one key. A count of 0 bytes stays 0, so it can be told
  // from null, no count at all.
  part["dl"] = base::Json{
      {"last_b", server.received_last_second ? base::Json(*server.received_last_second) : base::Json()}};
  return part;
}

}  // namespace vq::matches
