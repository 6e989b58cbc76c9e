/*
 * Closes the open visit into the history file and puts the next server, or none, in its place.
 * record_server_history builds the entry, rewrites the file and installs the server under one hold
 * of the watcher lock, so samples of the next server cannot mix into the old entry. The probe
 * flags are signalled and the place of the new server is requested after the lock is released.
 */
#include "network/server_history.h"

#include <cmath>

#include "base/rounding.h"
#include "network/local_clock.h"

namespace vq::network {
namespace {

constexpr std::size_t kMaxVisits = 40;

// A missing value becomes null, so an entry has the same keys whether or not the place is known.
base::Json place_value(const base::Json& geo, const char* key) {
  if (!geo.is_object()) return base::Json();
  const auto found = geo.find(key);
  return found == geo.end() ? base::Json() : *found;
}

base::Json rounded_tenth(double value) { return base::json_number(base::round_half_away(value * 10) / 10); }

// Pings, route and place describe one server, so they are cleared on both branches. The port keeps
// its old value when no server follows and has a meaning only while the server is set.
void install_server(WatchData& watch, const std::optional<Endpoint>& next, double now) {
  if (next) {
    watch.server = next->address;
    watch.server_port = next->port;
    watch.server_since = now;
    watch.server_last_seen = now;
  } else {
    watch.server.reset();
    watch.server_since.reset();
    watch.server_last_seen.reset();
  }
  watch.ping_samples.clear();
  watch.ping_mode.reset();
  watch.ping_hop.reset();
  watch.route.reset();
  watch.server_geo = base::Json::object();
}

}  // namespace

std::optional<base::Json> history_entry(const WatchData& watch, double now,
                                        const std::function<std::string(double)>& local_when) {
  if (!watch.server) return std::nullopt;
  double sum = 0;
  std::size_t answered = 0;
  for (const std::optional<double>& sample : watch.ping_samples) {
    // Lost pings are left out of the mean, which covers only the samples still in the ring.
    if (!sample) continue;
    sum += *sample;
    ++answered;
  }
  if (answered == 0) return std::nullopt;
  const double start = watch.server_since.value_or(now);
  base::Json entry = base::Json::object();
  entry["ip"] = *watch.server;
  entry["port"] = watch.server_port;
  entry["when"] = local_when(start);
  // Dividing by 6, rounding and dividing by 10 gives minutes with one decimal: 754 s become 126
  // and then 12.6.
  entry["minutes"] = base::json_number(base::round_half_away((now - start) / 6) / 10);
  entry["city"] = place_value(watch.server_geo, "city");
  entry["region"] = place_value(watch.server_geo, "region");
  entry["country"] = place_value(watch.server_geo, "country");
  entry["org"] = place_value(watch.server_geo, "org");
  entry["ping"] = rounded_tenth(sum / static_cast<double>(answered));
  entry["mode"] = watch.ping_mode ? base::Json(*watch.ping_mode) : base::Json();
  return entry;
}

base::Json push_history_entry(const std::optional<base::Json>& file, base::Json entry) {
  base::Json list = base::Json::array();
  list.push_back(std::move(entry));
  // An absent file or one that holds no array starts a new list. The new entry counts toward the
  // 40, so at most 39 old ones stay.
  if (file && file->is_array()) {
    for (const base::Json& old : *file) {
      if (list.size() >= kMaxVisits) break;
      list.push_back(old);
    }
  }
  return list;
}

void record_server_history(NetWatchState& state, const std::optional<Endpoint>& next, double now) {
  {
    const auto watch = state.watch.lock();
    if (std::optional<base::Json> entry = history_entry(*watch, now, local_minute_text)) {
      const std::filesystem::path file = state.data_path / kServerHistoryFile;
      const std::optional<base::Json> old =
          state.files.read_json ? state.files.read_json(file) : std::nullopt;
      // Replaced whole, so a reader never meets a half-written list.
      if (state.files.replace_text)
        (void)state.files.replace_text(file, base::json_indented(push_history_entry(old, std::move(*entry))));
    }
    // Must follow history_entry, which reads the samples, place and start time cleared here. It
    // runs even when the visit left no entry.
    install_server(*watch, next, now);
  }
  if (!next) return;
  // After the record's lock: the ping and route threads rest while they know of no game nor server.
  probe_flags().changed();
  if (state.locate_server) state.locate_server(next->address);
}

}  // namespace vq::network
