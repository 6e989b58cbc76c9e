/*
 * Shares one locked state between the game's start, the periodic tick, the request handlers and a
 * delayed purge thread, and through it holds the half-millisecond Windows timer and empties the
 * standby memory list. Timer changes and bookkeeping happen under the state's lock; reading the
 * memory lists, purging and saving preferences happen once it is released. A tick with a timed
 * mode asks for a check at most once a minute, the check measures memory, and a purge that
 * succeeds books its result back into the state.
 */
#include "gamemode/live_boost.h"

#include <thread>

#include "base/json_lookup.h"
#include "core/program_log.h"
#include "core/thread.h"
#include "gamemode/game_session.h"
#include "sys/timer_resolution.h"

namespace vq::gamemode {
namespace {

constexpr std::uint32_t kHalfMillisecond = 5000;  // 100 ns units
// The start purge waits for the game to have loaded what it reads at start.
constexpr auto kStartPurgeDelay = std::chrono::seconds(20);
constexpr auto kCheckPeriod = std::chrono::seconds(60);

// Runs while the state is first built, so a first use before the view exists gives the defaults,
// and the stored preferences are not read again later.
LiveboostSettings stored_settings() {
  const common::SharedLiveView view = game_session_view();
  if (!view) return {};
  const auto preferences = view->preferences.lock();
  return liveboost_settings_from(base::json_member(*preferences, "liveboost"));
}

// The caller holds the state's lock. A call while the timer is held does nothing, so every tick
// can make it; a refused request leaves `timer_set` false and the next tick tries again.
void take_timer(LiveboostState& state) {
  if (state.timer_set || !state.settings.timer) return;
  if (!sys::set_timer_resolution(kHalfMillisecond, true)) return;
  state.timer_set = true;
  core::log_line("liveboost: reloj de Windows a 0.5 ms (juego abierto)");
}

// Gives the timer back; true when this program held it.
bool give_timer_back(LiveboostState& state) {
  if (!state.timer_set) return false;
  (void)sys::set_timer_resolution(kHalfMillisecond, false);
  // Cleared whatever the system answered, so one successful take is matched by one release.
  state.timer_set = false;
  return true;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  // Comparing with the room left avoids the wrap of a + b: with a = UINT64_MAX - 5 and b = 10, a
  // exceeds UINT64_MAX - 10 and the result stays at the maximum.
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// Runs the purge without the lock and books it under it. The freed MB, or the failure's text.
std::variant<std::uint64_t, std::string> purge_and_book(std::uint64_t free_before) {
  auto result = sys::purge_standby_list();
  const auto* freed = std::get_if<std::uint64_t>(&result);
  // A failed purge books nothing: `last_purge` keeps its old time, so a periodic purge that was
  // due is still due at the next check.
  if (freed == nullptr) return result;
  const auto after = sys::read_memory_lists();
  // If the second reading fails, the free figure is estimated: 1000 MB before and 3000 MB freed
  // give 4000.
  const std::uint64_t free_after = after ? after->free_mb() : free_before + *freed;
  {
    auto state = liveboost_state().lock();
    state->last_purge = std::chrono::steady_clock::now();
    ++state->purges;
    state->freed_mb = saturating_add(state->freed_mb, *freed);
    state->free_mb = free_after;
    state->standby_mb = after ? after->standby_mb() : 0;
  }
  core::log_line("liveboost: Standby RAM limpiada (" + std::to_string(*freed) + " MB liberados; libre " +
                 std::to_string(free_before) + "→" + std::to_string(free_after) + " MB)");
  return result;
}

// Reads the lists and purges when it is worth it; `due` says whether the mode's time has come.
void check_standby(bool due) {
  const auto lists = sys::read_memory_lists();
  if (!lists) return;
  std::uint64_t min_free = 0;
  {
    auto state = liveboost_state().lock();
    // Stored even when no purge is due, so the status shows fresh figures after each check that
    // could read the lists.
    state->free_mb = lists->free_mb();
    state->standby_mb = lists->standby_mb();
    min_free = state->settings.standby_min_mb;
  }
  if (due && purge_worthwhile(*lists, min_free)) (void)purge_and_book(lists->free_mb());
}

void start_purge_sampler() {
  (void)core::start_detached_thread("liveboost", [] {
    std::this_thread::sleep_for(kStartPurgeDelay);
    {
      // The game may have closed or the setting been turned off during the wait, so both are read
      // again. The inner block ends before check_standby takes the same lock.
      const auto state = liveboost_state().lock();
      if (!state->game_running || !state->settings.standby) return;
    }
    check_standby(true);
  });
}

}  // namespace

base::Guarded<LiveboostState>& liveboost_state() {
  static base::Guarded<LiveboostState> state{LiveboostState{.settings = stored_settings()}};
  return state;
}

base::Json liveboost_status() {
  const auto state = liveboost_state().lock();
  return base::Json{{"timer", state->settings.timer},
                    {"timer_active", state->timer_set},
                    {"standby", state->settings.standby},
                    {"standby_mode", state->settings.standby_mode},
                    {"standby_min_mb", state->settings.standby_min_mb},
                    {"purges", state->purges},
                    {"freed_mb", state->freed_mb},
                    {"free_mb", state->free_mb},
                    {"standby_mb", state->standby_mb},
                    {"running", state->game_running}};
}

base::Json api_liveboost(common::LiveView& view, const base::Json& body) {
  LiveboostSettings settings;
  bool changed = false;
  {
    auto state = liveboost_state().lock();
    changed = merge_liveboost_settings(state->settings, body);
    settings = state->settings;
    // With no game running the change is only stored; the next start or tick applies it.
    if (changed && state->game_running) {
      if (settings.timer) {
        take_timer(*state);
      } else if (give_timer_back(*state)) {
        core::log_line("liveboost: reloj de Windows restaurado (ajuste desactivado)");
      }
    }
  }
  bool saved = false;
  if (changed) {
    {
      auto preferences = view.preferences.lock();
      // Setting a member by key needs an object, so any other stored value is replaced by an empty
      // one.
      if (!preferences->is_object()) *preferences = base::Json::object();
      (*preferences)["liveboost"] = liveboost_settings_json(settings);
    }
    saved = !common::save_settings(view);
  }
  // Called with the state's lock released, because liveboost_status takes it itself.
  base::Json reply = liveboost_status();
  reply["ok"] = saved;
  reply["msg"] = !changed ? "No se indicó qué cambiar."
                 : saved  ? "Ajustes de rendimiento en vivo guardados."
                          : "No se pudieron guardar los ajustes.";
  return reply;
}

base::Json api_liveboost_purge() {
  const auto lists = sys::read_memory_lists();
  // A purge on request skips the size test, the `standby` setting and the running-game test, but
  // it is booked like the others and so puts off the next periodic one.
  const auto result = purge_and_book(lists ? lists->free_mb() : 0);
  base::Json reply = base::Json::object();
  if (const auto* freed = std::get_if<std::uint64_t>(&result)) {
    reply["ok"] = true;
    reply["freed_mb"] = *freed;
    reply["msg"] = "Memoria en espera limpiada: " + std::to_string(*freed) + " MB liberados.";
  } else {
    reply["ok"] = false;
    reply["freed_mb"] = 0;
    reply["msg"] = std::get<std::string>(result);
  }
  return reply;
}

void liveboost_game_started() {
  bool sample = false;
  {
    auto state = liveboost_state().lock();
    const auto now = std::chrono::steady_clock::now();
    state->game_running = true;
    state->game_start = now;
    take_timer(*state);
    if (state->settings.standby) {
      // Counts as a check, so the first periodic one comes 60 s later, after the start purge's 20
      // s wait.
      state->last_check = now;
      sample = true;
    }
  }
  if (sample) start_purge_sampler();
}

void liveboost_tick(bool game_running) {
  bool check = false;
  bool due = false;
  {
    auto state = liveboost_state().lock();
    state->game_running = game_running;
    if (!game_running) {
      (void)give_timer_back(*state);
      return;
    }
    take_timer(*state);
    const auto interval = standby_interval(state->settings.standby_mode);
    const auto now = std::chrono::steady_clock::now();
    if (state->settings.standby && interval &&
        (!state->last_check || now - *state->last_check >= kCheckPeriod)) {
      // Stamped before the check runs, so ticks in the next minute do not start another. In "15m"
      // mode, checks less than 900 s after a purge only refresh the figures; with no purge booked
      // yet, the first check is due.
      state->last_check = now;
      check = true;
      due = !state->last_purge || now - *state->last_purge >= *interval;
    }
  }
  if (check) check_standby(due);
}

void liveboost_restore_timer() {
  // `game_running` stays as it is, so a later tick that still reports the game takes the timer
  // again.
  auto state = liveboost_state().lock();
  if (give_timer_back(*state)) core::log_line("liveboost: reloj de Windows restaurado (juego cerrado)");
}

}  // namespace vq::gamemode
