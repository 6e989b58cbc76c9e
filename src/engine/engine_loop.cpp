// The engine thread: one tick after another, each deciding how much work is wanted, then taking the
// short path (follow the game, publish a small snapshot) or the full path (measure everything and
// publish the full snapshot).
#include <algorithm>
#include <chrono>
#include <thread>

#include "analysis/revision_requests.h"
#include "base/clock.h"
#include "base/json_lookup.h"
#include "common/backend.h"
#include "engine/backend_status.h"
#include "engine/capture_notice_step.h"
#include "engine/dlss_feed.h"
#include "engine/engine_state.h"
#include "engine/game_choice.h"
#include "engine/game_mode_step.h"
#include "engine/hardware_monitor.h"
#include "engine/input_lag_step.h"
#include "engine/match_feed.h"
#include "engine/overlay_step.h"
#include "gamesettings/dlss_state.h"
#include "network/live_network.h"
#include "recorder/recording_lifecycle.h"

namespace vq::engine {
namespace {

constexpr double kPollWindowSecs = 7.0;
// The sections other than En vivo poll every 15 s: a running capture outlives a gap of twice that, so
// a poll that a busy machine delays still finds it, and it ends half a minute after the page stops.
constexpr double kPagePaceSecs = 30.0;
constexpr double kFullPeriodSecs = 1.0;
constexpr double kShortPeriodSecs = 2.0;
constexpr double kLeastSleepSecs = 0.05;

bool preference_is_true(common::LiveView& view, const char* key) {
  const auto preferences = view.preferences.lock();
  return base::json_bool(base::json_member(*preferences, key)) == true;
}

// Who is watching, read at the start of the tick; fills the tick's time and watchers.
Watchers read_watchers(EngineState& state, Tick& tick) {
  const common::UiPoll poll = state.view().last_poll.snapshot();
  tick.now = base::now_unix_secs();
  const double since_poll = tick.now - poll.time;
  tick.ui_recent = since_poll < kPollWindowSecs;
  tick.live_tab = tick.ui_recent && poll.tab == "live";

  common::Backend& backend = common::backend();
  const auto recorder = backend.recorder.get();
  tick.recording = recorder && recorder::is_recording(*recorder);

  const bool game = state.targets.game.has_value();
  tick.alert_beep = game && preference_is_true(state.view(), "alert_beep");

  Watchers watchers;
  watchers.ui_recent = tick.ui_recent;
  watchers.forced = tick.recording || match_tracking_wanted(state);
  watchers.spike_test_running = state.start.spike_test && state.start.spike_test->running();
  watchers.overlay_visible = tick.overlay_visible;
  if (tick.overlay_visible) watchers.overlay_items = overlay_plan_items();
  watchers.alert_beep = tick.alert_beep;
  watchers.page_keeps_capture = state.capture.running.has_value() && since_poll < kPagePaceSecs;
  watchers.dlss_measurement =
      game && is_cod_game(*state.targets.game) && gamesettings::dlss_measurement_waits();
  return watchers;
}

// Turning active starts the hardware monitor (once) and the capture; turning inactive stops the
// capture and forgets the foreground application.
void follow_active_change(EngineState& state, const Tick& tick) {
  if (tick.active() == state.memory.active) return;
  state.memory.active = tick.active();
  if (tick.active()) {
    const base::Json* auto_lhm = base::json_member(state.start.config, "auto_start_lhm");
    if (base::json_bool(auto_lhm).value_or(true) && !state.memory.hardware_monitor_started) {
      state.memory.hardware_monitor_started = true;
      start_hardware_monitor_thread(state.start.program_dir);
    }
    start_capture(state);
  } else {
    stop_capture(state);
    network::network_capture_stopped();
    drop_foreground_target(state);
  }
}

void sleep_rest_of(double period, std::chrono::steady_clock::time_point t0) {
  const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::this_thread::sleep_for(std::chrono::duration<double>(std::max(kLeastSleepSecs, period - spent)));
}

base::Json short_snapshot(EngineState& state, const Tick& tick) {
  base::Json snapshot = base::Json::object();
  snapshot["idle"] = true;
  snapshot["max_hz"] = state.start.start_max_hz ? base::json_number(*state.start.start_max_hz) : base::Json();
  snapshot["game"] = short_game_object(state, tick);
  return snapshot;
}

// Runs the spike test's step and settles light mode and the pauses it asks for.
void spike_test_and_light_mode(EngineState& state, Tick& tick) {
  if (state.start.spike_test) {
    tick.spike = state.start.spike_test->tick(state.hub(), state.memory.fps_active,
                                              state.targets.game.has_value(), tick.now);
  }
  tick.light_on = preference_is_true(state.view(), "light_play");
  tick.light_active = tick.light_on && state.targets.game && !tick.live_tab && !tick.spike.in_test;
  network::set_probe_flags(tick.plan.net, tick.plan.net && !tick.light_active, tick.spike.pause_network);
}

void follow_capture_plan(EngineState& state, const Tick& tick) {
  if (tick.plan.frames && !state.capture.running) {
    start_capture(state);
  } else if (!tick.plan.frames && state.capture.running) {
    stop_capture(state);
  }
}

base::Json full_snapshot(EngineState& state, Tick& tick) {
  spike_test_and_light_mode(state, tick);
  follow_capture_plan(state, tick);
  base::Json snapshot = sensor_step(state, tick);
  process_table_step(state, tick);
  own_footprint_step(state, tick);
  if (!state.targets.game) foreground_app_step(state, tick);
  game_display_step(state, tick);
  refresh_rate_step(state, tick);
  base::Json fps = fps_base(state, tick);
  input_lag_step(state, fps);
  event_intake_step(state, tick);
  capture_watchdog(state, tick, fps);
  frame_blocks_step(state, tick, snapshot, std::move(fps));
  stutter_cause_step(state, tick, snapshot);
  alerts_step(state, tick, snapshot);
  display_keys_step(state, tick, snapshot);
  match_feed_step(state, snapshot);
  dlss_feed_step(state, snapshot);
  analysis::take_dlss_revision_request();
  recording_feed_step(state, tick, snapshot);
  tail_blocks_step(state, tick, snapshot);
  state.memory.fps_active = base::json_bool(base::json_member(snapshot["fps"], "active")) == true;
  return snapshot;
}

void run_tick(EngineState& state, std::uint64_t n) {
  const auto t0 = std::chrono::steady_clock::now();
  Tick tick;
  tick.n = n;
  overlay_watch_step(tick);
  tick.plan = sampling_plan(read_watchers(state, tick));

  if (n % 2 == 0) {
    detect_game(state, tick);
    bf6_step(state, tick);
  }
  follow_active_change(state, tick);
  game_mode_tick(state);

  const bool full = tick.active();
  base::Json snapshot = full ? full_snapshot(state, tick) : short_snapshot(state, tick);
  if (!full) {
    // Nothing is wanted: our own probes and pings rest until a full tick asks for them again.
    network::set_probe_flags(false, false, false);
    short_tick_match_feed(state);
    // A capture stopped by its hotkey while nobody polls turns the engine inactive, and its notice
    // must not stay over the game.
    capture_notice_step(state, tick);
  }
  backend_tick_status(state, snapshot);
  // Last, so that the rows read the whole snapshot, the game-mode features of `play` included.
  if (full) overlay_feed_step(state, tick, snapshot);
  common::publish_snapshot(state.view(), std::move(snapshot));
  sleep_rest_of(full ? kFullPeriodSecs : kShortPeriodSecs, t0);
}

}  // namespace

EngineState::EngineState(EngineStart started) : start(std::move(started)) {}

void engine_loop(EngineStart start) {
  EngineState state(std::move(start));
  for (std::uint64_t n = 0;; ++n) run_tick(state, n);
}

}  // namespace vq::engine
