/*
 * Runs the look-ups without holding the watch lock and takes it only to store the result, so a
 * slow service does not hold up other users of the record.
 */
#include "network/geo_threads.h"

#include "base/json_lookup.h"
#include "network/public_ipv4.h"

namespace vq::network {

void server_geo_thread(NetWatchState& state, const std::string& address, const ReverseNameFn& reverse,
                       double now) {
  // A failed look-up continues with an empty object, so a reverse name can still be stored as the
  // only field.
  base::Json geo = geo_lookup(state.geo_cache, address, now).value_or(base::Json::object());
  const std::optional<std::string_view> host = base::json_text(base::json_member(geo, "host"));
  if ((!host || host->empty()) && parse_ipv4(address) && reverse) {
    if (std::optional<std::string> name = reverse(address)) geo["host"] = std::move(*name);
  }
  const auto watch = state.watch.lock();
  if (watch->server == address) watch->server_geo = std::move(geo);
}

void own_geo_thread(NetWatchState& state, double now) {
  std::optional<base::Json> own = geo_lookup(state.geo_cache, kOwnAddress, now);
  state.watch.lock()->self_geo = std::move(own);
}

}  // namespace vq::network
