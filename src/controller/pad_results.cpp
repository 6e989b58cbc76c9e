/*
 * Keeps the controller test's results in one JSON object, read from disk on first use and then
 * served from the cache in the shared state. Reads and changes both go through loaded() with the
 * cache locked, so whichever comes first fills it. The page reply joins that object with the
 * latest scan, which has its own lock and outlives the request that made it. Choosing a controller
 * is an ordinary change of the stored object, followed by a message built from the updated value.
 */
#include "controller/pad_results.h"

#include <fmt/format.h>

#include <optional>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "controller/pad_choice.h"
#include "controller/pad_identity.h"
#include "core/state_files.h"

namespace vq::controller {
namespace {

constexpr int kResultsIndent = 1;
constexpr std::string_view kUnmeasuredChoice =
    "Control elegido: mídelo para que el input lag use su frecuencia real.";

base::Json read_results_file(const std::filesystem::path& path) {
  std::optional<base::Json> value = core::read_json_file(path);
  // A file that yields no value or a non-object gives an empty object, without the keys that
  // add_missing_keys puts into a stored one.
  if (!value || !value->is_object()) return base::Json::object();
  add_missing_keys(*value);
  return *value;
}

// The caller must hold the cache's lock for as long as it uses the returned reference, which
// points into the cache.
base::Json& loaded(std::optional<base::Json>& cache, const std::filesystem::path& path) {
  if (!cache) cache = read_results_file(path);
  return *cache;
}

using base::member_or_null;

// A stored controller that is not plugged in now, with only what the page lists.
base::Json absent_device(const base::Json& stored) {
  base::Json entry = base::Json::object();
  for (const std::string_view key : {"key", "name", "brand", "method", "conn", "slot"})
    entry[std::string(key)] = member_or_null(stored, key);
  entry["connected"] = false;
  return entry;
}

base::Json detected_list(const base::Json& found, const base::Json& data) {
  base::Json detected = base::Json::array();
  for (base::Json device : found) {
    if (device.is_object()) device["connected"] = true;
    detected.push_back(std::move(device));
  }
  // A stored controller whose key matches a scanned one is left out, so it is not listed twice.
  // With A scanned and A and B stored, the list is A connected, then B not connected.
  for (const base::Json& stored : base::json_get_array(data, "devices")) {
    bool listed = false;
    for (const base::Json& device : found) listed = listed || same_key(key_of(stored), key_of(device));
    if (!listed) detected.push_back(absent_device(stored));
  }
  return detected;
}

std::optional<std::string> chosen_key(const base::Json& body) {
  const base::Json* key = base::json_member(body, "key");
  if (key == nullptr || !base::json_truthy(*key)) return std::nullopt;
  return base::py_str_pad(*key);
}

}  // namespace

base::Json load_pad_data(ControllerTestState& state) {
  auto cache = state.data.lock();
  return loaded(*cache, state.results_path);
}

base::Json update_pad_data(ControllerTestState& state, const std::function<base::Json(base::Json)>& change) {
  auto cache = state.data.lock();
  base::Json& value = loaded(*cache, state.results_path);
  // `change` works on a copy, so the cached value stays as it was if it throws.
  value = change(value);
  (void)core::write_file_atomic(state.results_path, base::json_indented(value, kResultsIndent));
  return value;
}

base::Json pad_status_json(ControllerTestState& state, bool scan) {
  // The flag before the results: a test stores its results before it clears the flag, so a reply
  // that says no test runs carries the results of the last one.
  const bool running = state.busy.load();
  const base::Json data = load_pad_data(state);
  base::Json reply = base::Json::object();
  reply["last"] = base::json_truthy(data) ? data : base::Json();
  reply["running"] = running;
  reply["selected"] = member_or_null(data, "selected");
  // The controller whose rate the input-lag figure uses, which is not always the chosen one.
  const std::optional<base::Json> used = latency_pad(data);
  reply["latency_key"] = used ? key_of(*used) : base::Json();
  if (scan && state.operations.enumerate) {
    base::Json found = state.operations.enumerate();
    *state.devices.lock() = std::move(found);
  }
  const std::optional<base::Json> found = state.devices.snapshot();
  // Without `scan` this is the list of an earlier scan, and `detected` is absent from the reply as
  // long as no list has been kept.
  if (found) reply["detected"] = detected_list(found->is_array() ? *found : base::Json::array(), data);
  return reply;
}

base::Json select_pad(const base::Json& body, ControllerTestState& state) {
  const std::optional<std::string> key = chosen_key(body);
  const base::Json data =
      update_pad_data(state, [&](base::Json stored) { return with_selection(std::move(stored), key); });
  // The message names the controller latency_pad picks from the updated data, which need not be
  // the one whose key was sent.
  const std::optional<base::Json> pad = latency_pad(data);
  const std::string message =
      pad ? fmt::format("Input lag con {} ({} Hz).", base::py_str_pad(member_or_null(*pad, "name")),
                        base::py_str_pad(member_or_null(*pad, "hz")))
          : std::string(kUnmeasuredChoice);
  base::Json reply = base::Json::object();
  reply["ok"] = true;
  reply["selected"] = member_or_null(data, "selected");
  reply["msg"] = message;
  return reply;
}

}  // namespace vq::controller
