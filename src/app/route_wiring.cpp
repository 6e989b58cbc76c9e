/*
 * Fills the action slots of the server context with lambdas that call the recorder, the live view
 * and the frame capture code. Nothing runs while the slots are filled: each lambda keeps its own
 * copy of the handle it needs and reaches through it when a route calls. Most actions pass the
 * JSON body on and return the reply as it comes; loading a capture and the spike test first gather
 * more data.
 */
#include "app/route_wiring.h"

#include "app/hotkey_api.h"
#include "app/prefs_api.h"
#include "app/record_start.h"
#include "app/router.h"
#include "app/stream_suggest.h"
#include "base/clock.h"
#include "base/json_lookup.h"
#include "frames/presentmon_sessions.h"
#include "recorder/capture_edit.h"
#include "recorder/capture_list.h"
#include "recorder/capture_lookup.h"
#include "recorder/recording_lifecycle.h"
#include "sys/trace_sessions.h"
#include "verdict/capture_deep_scan.h"
#include "verdict/capture_verdict.h"
#include "verdict/hardware_verdict.h"

namespace vq::app {
namespace {

// Only a JSON true counts; comparing with true turns an absent value into false.
bool flag_of(const base::Json& snapshot, std::string_view block, std::string_view key) {
  return base::json_bool(base::json_member(base::json_get_object(snapshot, block), key)) == true;
}

}  // namespace

CaptureActions capture_actions(const common::SharedBackend& backend) {
  // The recorder is looked up on each call, not once at wiring time. Each action copies this
  // lambda, and the handle inside it, so it stays usable after this function returns.
  const auto recorder = [backend]() -> recorder::Recorder& { return common::backend_recorder(*backend); };
  CaptureActions actions;
  actions.list = [recorder] { return recorder::list_captures(recorder()); };
  // The capture in full, with its verdict and what the deep scan finds in it.
  actions.load = [recorder](const std::string& id) {
    auto capture = recorder::load_capture(recorder(), id);
    // Only an object can take the two added keys; an empty result or another JSON kind is returned
    // as it came. The verdict is stored first, so the deep scan is given a capture that already
    // holds it.
    if (capture && capture->is_object()) {
      (*capture)["verdict"] = verdict::build_session_verdict(*capture, verdict::hardware_verdict_rule);
      (*capture)["deep"] =
          verdict::capture_deep_scan(*capture, ui_english(), verdict::dlss_measurement_scan());
    }
    return capture;
  };
  actions.csv = [recorder](const std::string& id) { return recorder::export_capture_csv(recorder(), id); };
  actions.remove = [recorder](const std::string& id) { return recorder::delete_capture(recorder(), id); };
  actions.remove_all = [recorder] { return recorder::delete_all_captures(recorder()); };
  actions.rename = [recorder](const std::string& id, const base::Json& name) {
    return recorder::rename_capture(recorder(), id, name);
  };
  actions.record_start = [backend](const base::Json& body) { return api_record_start(*backend, body); };
  actions.record_stop = [recorder](bool cancel) {
    return recorder::handle_record_stop(recorder(),
                                        cancel ? recorder::StopChoice::cancel : recorder::StopChoice::keep);
  };
  return actions;
}

LiveActions live_actions(const common::SharedBackend& backend,
                         std::shared_ptr<frames::SpikeTest> spike_test) {
  LiveActions actions;
  actions.hotkey = [backend](const base::Json& body) { return api_hotkey(*backend, body); };
  actions.prefs = [view = backend->live](const base::Json& body) { return handle_prefs(*view, body); };
  actions.stream_suggest = [view = backend->live](const base::Json& body) {
    return stream_suggest_inputs(*view, body);
  };
  actions.free_capture_sessions = [] {
    return frames::pm_free_reply(
        frames::free_capture_sessions(frames::logman_session_control(sys::list_trace_sessions)));
  };
  // Without a spike test its slot stays empty, while the other live actions are already filled.
  if (!spike_test) return actions;
  actions.spike_test = [view = backend->live, spike_test](const base::Json& body) {
    return spike_test_call(*spike_test, view->snapshot.snapshot(), overlay::overlay_state().get(), body,
                           base::now_unix_secs());
  };
  return actions;
}

base::Json spike_test_call(frames::SpikeTest& spike_test, const base::Json& snapshot,
                           const overlay::OverlayState* overlay, const base::Json& body, double now) {
  // No overlay state counts as an overlay that is off; the null test must stay ahead of the
  // dereference.
  const bool overlay_on = overlay != nullptr && overlay::overlay_on(*overlay);
  return spike_test.action(body, flag_of(snapshot, "game", "running"), flag_of(snapshot, "fps", "active"),
                           overlay_on, now);
}

}  // namespace vq::app
