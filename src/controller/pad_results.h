// The stored results of the controller test (control.json) behind their cache, the reply of the
// controller page and the choice of controller.
#pragma once

#include <functional>

#include "base/json.h"
#include "controller/controller_state.h"

namespace vq::controller {

// A copy of the stored results, always an object; the file is read once, on first use.
base::Json load_pad_data(ControllerTestState& state);

// Reads, changes and stores the results in one step under the cache's lock, then writes them to
// control.json through a temporary file and a rename, so a torn write never loses what was there.
// A failed write is ignored: the cache keeps the new value and the next change writes it again.
// Returns the new value.
base::Json update_pad_data(ControllerTestState& state, const std::function<base::Json(base::Json)>& change);

// The controller page: {last, running, selected, latency_key, detected}, `latency_key` being the key
// of the controller the input-lag figure uses (null while it uses the assumed rate); with `scan`, the
// controllers are looked for first.
base::Json pad_status_json(ControllerTestState& state, bool scan);

// POST /api/pad/select: chooses the controller of the body's `key`, or clears the choice.
base::Json select_pad(const base::Json& body, ControllerTestState& state);

}  // namespace vq::controller
