/*
 * Keeps one shared pointer behind a mutex, both created on first use. Readers get their own copy
 * of the pointer, so the state stays alive after the lock is released. The first state published
 * stays, and later ones are ignored.
 */
#include "overlay/overlay_state.h"

#include <mutex>

namespace vq::overlay {
namespace {

std::mutex& state_lock() {
  static std::mutex lock;
  return lock;
}

SharedOverlayState& state_cell() {
  static SharedOverlayState cell;
  return cell;
}

}  // namespace

SharedOverlayState overlay_state() {
  const std::scoped_lock lock(state_lock());
  return state_cell();
}

void publish_overlay_state(SharedOverlayState state) {
  const std::scoped_lock lock(state_lock());
  if (!state_cell()) state_cell() = std::move(state);
}

bool overlay_on(const OverlayState& state) { return state.enabled.load() || state.moving.load(); }

bool overlay_polled_within(double seconds) {
  const SharedOverlayState state = overlay_state();
  if (!state || !state->hooks.now) return false;
  // Strictly less: a fetch at 100 counts as within 5 s at 104.9 but not at 105.
  return state->hooks.now() - state->fetched_at.load() < seconds;
}

void mark_fetched(OverlayState& state) {
  if (state.hooks.now) state.fetched_at.store(state.hooks.now());
}

bool english_wanted() {
  const SharedOverlayState state = overlay_state();
  return state && state->hooks.english && state->hooks.english();
}

}  // namespace vq::overlay
