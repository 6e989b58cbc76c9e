/*
 * Chooses the controller record behind the latency figure and rebuilds the stored results after a
 * test or a new choice. Records are matched through same_key on their key member. add_missing_keys
 * edits its argument in place; the other functions return their result and leave the caller's data
 * as it was.
 */
#include "controller/pad_choice.h"

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "controller/pad_identity.h"

namespace vq::controller {
namespace {

using base::member_or_null;

bool has_key_among(const base::Json& key, const base::Json& devices) {
  for (const base::Json& device : devices) {
    if (same_key(key, key_of(device))) return true;
  }
  return false;
}

}  // namespace

std::optional<base::Json> latency_pad(const base::Json& data) {
  const base::Json& devices = base::json_get_array(data, "devices");
  const base::Json selected = member_or_null(data, "selected");
  const base::Json* first_measured = nullptr;
  for (const base::Json& device : devices) {
    const base::Json* hz = base::json_member(device, "hz");
    if (!device.is_object() || hz == nullptr || !base::json_truthy(*hz)) continue;
    if (same_key(key_of(device), selected)) return device;
    // Points into data, which must stay unchanged until the record is copied out below.
    if (first_measured == nullptr) first_measured = &device;
  }
  // A selected key that matched no rated device must not be answered with another controller's
  // rate.
  if (first_measured != nullptr && !base::json_truthy(selected)) return *first_measured;
  return std::nullopt;
}

base::Json with_selection(base::Json data, const std::optional<std::string>& key) {
  if (!data.is_object()) data = base::Json::object();
  data["selected"] = key ? base::Json(*key) : base::Json();
  return data;
}

base::Json with_test_result(const base::Json& data, const base::Json& result,
                            const std::optional<std::string>& key) {
  const base::Json& tested = base::json_get_array(result, "devices");
  // Tested entries come first and replace stored ones of the same key: with A and B stored and B
  // and C tested, the list becomes B, C, A.
  base::Json devices = tested;
  for (const base::Json& stored : base::json_get_array(data, "devices")) {
    if (!has_key_among(key_of(stored), tested)) devices.push_back(stored);
  }
  base::Json stored = base::Json::object();
  stored["devices"] = std::move(devices);
  stored["date"] = member_or_null(result, "date");
  stored["t"] = member_or_null(result, "t");
  stored["selected"] = key ? base::Json(*key) : member_or_null(data, "selected");
  return stored;
}

void add_missing_keys(base::Json& data) {
  base::Json* devices = base::json_member(data, "devices");
  if (devices == nullptr || !devices->is_array()) return;
  for (base::Json& device : *devices) {
    // Tests presence, not truth: a key that is there but null is left alone.
    if (device.is_object() && !device.contains("key")) device["key"] = pad_key(device);
  }
}

}  // namespace vq::controller
