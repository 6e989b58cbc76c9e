/*
 * Copies the figures of the game server out of a live snapshot into a flat structure, following
 * the nesting one level at a time.
 */
#include "network/server_reading.h"

#include "base/json_lookup.h"

namespace vq::network {
namespace {

base::Json copy_or_null(const base::Json* value) { return value ? *value : base::Json(); }

}  // namespace

ServerReading server_reading(const base::Json& live_snapshot) {
  const base::Json* block = base::json_member(live_snapshot, "server");
  // The block called "server" holds an object of the same name: address, ping and place are in the
  // inner one.
  const base::Json* server = base::json_member(block, "server");
  const base::Json* ping = base::json_member(server, "ping");
  const base::Json* geo = base::json_member(server, "geo");
  ServerReading reading;
  reading.ip = copy_or_null(base::json_member(server, "ip"));
  reading.ping_last_ms = base::json_double(base::json_member(ping, "last"));
  reading.ping_jitter_ms = base::json_double(base::json_member(ping, "jitter"));
  reading.ping_loss_pct = base::json_double(base::json_member(ping, "loss"));
  reading.city = copy_or_null(base::json_member(geo, "city"));
  reading.country = copy_or_null(base::json_member(geo, "country"));
  // The download figure belongs to the outer block, beside the inner server object.
  reading.download_last_bytes = base::json_uint(base::json_member(base::json_member(block, "dl"), "last_b"));
  return reading;
}

}  // namespace vq::network
