// The watchdog of a running capture: restarts a PresentMon that stays silent, names the other tools
// that hold the graphics-event sessions, and says why no frames come.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/capture_control.h"
#include "frames/presentmon_sessions.h"

namespace vq::engine {
namespace {

// A run that has printed no CSV header this long after its start is restarted.
constexpr double kSilentRunSecs = 12;
constexpr double kSilenceCooldownSecs = 20;
constexpr double kSilenceCooldownWithRivalsSecs = 60;
constexpr double kRivalFreeCooldownSecs = 60;
// Frames stopping for this long mean the game is hidden or stalled rather than between frames.
constexpr double kFramesStoppedSecs = 3;
constexpr double kStallRestartSecs = 6;
constexpr double kStallCooldownSecs = 20;
// A per-executable session is only logged when silent, at most this often.
constexpr double kPerExecutableSilenceSecs = 10;
constexpr double kPerExecutableLogCooldownSecs = 60;

constexpr std::string_view kHiddenNamed =
    "{} está en segundo plano o minimizado y no está dibujando cuadros. Vuelve a la ventana.";
constexpr std::string_view kHiddenGame =
    "El juego está en segundo plano o minimizado y no está dibujando cuadros. Vuelve a la ventana.";
constexpr std::string_view kNoNewFrames = "Sin cuadros nuevos: reconectando la captura…";

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    out += texts[i];
  }
  return out;
}

// Seconds since the last sign of life: the last frame or the start of the current run.
double idle_secs(const WatchFacts& facts) {
  const double since =
      std::isnan(facts.started_at) ? facts.last_frame : std::max(facts.last_frame, facts.started_at);
  return facts.now - since;
}

bool another_window_in_front(const WatchFacts& facts) {
  return facts.foreground_pid && *facts.foreground_pid != facts.target_pid;
}

std::string hidden_target_name(const WatchFacts& facts) {
  if (facts.game_target) return facts.game_title.value_or("El juego");
  if (facts.has_target) return facts.target_exe;
  return "La app";
}

// PresentMon printed nothing since its start: restart it, with our own session ended before the
// relaunch so that it starts clean, and see which other tools hold the sessions and free them now
// and then.
std::string silence_restart(CaptureState& capture, const WatchFacts& facts, const WatchActions& actions) {
  capture.last_restart = facts.now;
  if (facts.presentmon_known) actions.end_session(std::string(frames::kOwnSessionName));
  actions.restart("sin respuesta de PresentMon en 12 s");
  const std::vector<std::string> sessions = actions.list_sessions();
  actions.log(fmt::format("sesiones de Windows activas ({}): {}", sessions.size(), joined(sessions)));
  capture.rival_labels = rival_labels_of(sessions);
  if (!capture.rival_labels.empty() && facts.now - capture.last_rival_free > kRivalFreeCooldownSecs) {
    capture.last_rival_free = facts.now;
    actions.start_rival_free();
  }
  return rival_wait_text(capture.rival_labels);
}

std::string watch_default_session(CaptureState& capture, const WatchFacts& facts,
                                  const WatchActions& actions) {
  if (facts.has_target && !facts.has_output && facts.now - facts.started_at > kSilentRunSecs) {
    const double cooldown =
        capture.rival_labels.empty() ? kSilenceCooldownSecs : kSilenceCooldownWithRivalsSecs;
    if (facts.now - capture.last_restart > cooldown) return silence_restart(capture, facts, actions);
  }
  if (!facts.has_output && facts.has_target && !capture.rival_labels.empty()) {
    return rival_wait_text(capture.rival_labels);
  }
  if (!facts.frames_active && facts.has_target && facts.has_output) {
    const double idle = idle_secs(facts);
    if (idle < kFramesStoppedSecs) return facts.status_text;
    if (another_window_in_front(facts))
      return fmt::format(fmt::runtime(kHiddenNamed), hidden_target_name(facts));
    if (idle > kStallRestartSecs && facts.now - capture.last_restart > kStallCooldownSecs) {
      capture.last_restart = facts.now;
      actions.restart(fmt::format("sin cuadros durante {:.0f} s con el juego al frente", idle));
    }
    return std::string(kNoNewFrames);
  }
  if (facts.has_output) capture.rival_labels.clear();
  return facts.status_text;
}

// A per-executable session cannot be restarted without losing the game's frames for good; its
// silence is only logged.
std::string watch_per_executable_session(CaptureState& capture, const WatchFacts& facts,
                                         const WatchActions& actions) {
  const double idle = idle_secs(facts);
  const bool game_in_front = facts.foreground_pid && *facts.foreground_pid == facts.target_pid;
  if (facts.has_target && facts.has_output && idle > kPerExecutableSilenceSecs && game_in_front &&
      facts.now - capture.last_restart > kPerExecutableLogCooldownSecs) {
    capture.last_restart = facts.now;
    actions.log(fmt::format(
        "sin cuadros de {} desde hace {:.0f} s con el juego al frente (PresentMon sigue abierto: {})",
        facts.target_exe, idle, facts.presentmon_running ? "true" : "false"));
  }
  if (!facts.has_output || facts.frames_active || !facts.has_target || !another_window_in_front(facts) ||
      idle <= kFramesStoppedSecs) {
    return facts.status_text;
  }
  return std::string(kHiddenGame);
}

}  // namespace

std::string watch_capture(CaptureState& capture, const WatchFacts& facts, const WatchActions& actions) {
  return facts.per_executable ? watch_per_executable_session(capture, facts, actions)
                              : watch_default_session(capture, facts, actions);
}

}  // namespace vq::engine
