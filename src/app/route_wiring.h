// The routes' actions of the captures, the recording and the live monitoring, wired to the back end.
#pragma once

#include <memory>

#include "app/route_context.h"
#include "common/backend.h"
#include "frames/spike_test.h"
#include "overlay/overlay_state.h"

namespace vq::app {

// The capture routes reach the recorder that the back end's start made.
CaptureActions capture_actions(const common::SharedBackend& backend);

// The hotkey, the preferences, freeing frame capture and the spike test (when there is one).
LiveActions live_actions(const common::SharedBackend& backend, std::shared_ptr<frames::SpikeTest> spike_test);

// The spike test's action given one copy of the live snapshot, from which it learns whether the game
// runs and whether frames arrive, and the overlay's state (none before it exists): only while the
// overlay is on does the test hide it for a phase of its own.
base::Json spike_test_call(frames::SpikeTest& spike_test, const base::Json& snapshot,
                           const overlay::OverlayState* overlay, const base::Json& body, double now);

}  // namespace vq::app
