// Which measured controller the input-latency figure uses, and what the stored results become when a
// polling test or a choice of controller changes them.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"

namespace vq::controller {

// The chosen controller when it has a measured rate; with none chosen, the first one measured;
// nothing when the chosen one has no rate or nothing was measured.
std::optional<base::Json> latency_pad(const base::Json& data);

// The stored results with `selected` set (or appended) to the key, or to null without one.
base::Json with_selection(base::Json data, const std::optional<std::string>& key);

// The stored results after a test: the tested devices, then the stored ones the test did not reach,
// with the test's date and time and the chosen controller (the given key, else the stored choice).
base::Json with_test_result(const base::Json& data, const base::Json& result,
                            const std::optional<std::string>& key);

// A stored device without a key gets one, appended; every other element stays as it is.
void add_missing_keys(base::Json& data);

}  // namespace vq::controller
