#include "gamemode/game_mode_notices.h"

#include <mutex>
#include <thread>

#include "base/json_lookup.h"
#include "core/processes.h"
#include "core/thread.h"
#include "gamemode/game_session.h"
#include "gamemode/onedrive.h"
#include "gamemode/quiet_notifications.h"
#include "overlay/notice_windows.h"
#include "overlay/overlay_state.h"

namespace vq::gamemode {
namespace {

constexpr std::uint32_t kStartColour = 0xFF6BF59A;
constexpr std::uint32_t kExitColour = 0xFFFFB627;
constexpr auto kNoticeDelay = std::chrono::seconds(4);
constexpr int kMostPauseWaits = 30;

std::mutex g_readers_mutex;
ServicePauseReaders g_readers;

ServicePauseReaders readers() {
  const std::lock_guard guard(g_readers_mutex);
  return g_readers;
}

std::string counted(std::string_view text, std::uint64_t count) {
  return std::string(text) + std::to_string(count);
}

void push(const NoticeText& text, std::uint32_t colour) {
  overlay::push_notice(overlay::Notice{text.title, text.lines, colour, 0});
}

}  // namespace

std::optional<NoticeText> start_notice(const PlayChanges& c, bool english) {
  NoticeText notice{english ? "GAME MODE ON" : "MODO JUEGO ACTIVADO", {}};
  if (c.services_on && c.services > 0)
    notice.lines.push_back(
        counted(english ? "Windows services stopped: " : "Servicios de Windows apagados: ", c.services));
  if (c.braking_on && c.braked > 0)
    notice.lines.push_back(counted(
        english ? "Background apps at low priority: " : "Apps en 2.º plano con baja prioridad: ", c.braked));
  if (c.notifications_muted)
    notice.lines.emplace_back(english ? "Notifications silenced" : "Notificaciones en silencio");
  if (c.onedrive_closed) notice.lines.emplace_back(english ? "OneDrive closed" : "OneDrive cerrado");
  if (notice.lines.empty()) return std::nullopt;
  return notice;
}

std::optional<NoticeText> exit_notice(const PlayChanges& c, bool english) {
  NoticeText notice{english ? "GAME MODE OFF" : "MODO JUEGO DESACTIVADO", {}};
  if (c.services > 0)
    notice.lines.push_back(
        counted(english ? "Windows services restored: " : "Servicios de Windows restaurados: ", c.services));
  if (c.braked > 0)
    notice.lines.push_back(counted(
        english ? "Background apps back to normal priority: " : "Apps en 2.º plano con prioridad normal: ",
        c.braked));
  if (c.notifications_muted)
    notice.lines.emplace_back(english ? "Notifications back on" : "Notificaciones de vuelta");
  if (c.onedrive_closed)
    notice.lines.emplace_back(english ? "OneDrive reopened" : "OneDrive abierto de nuevo");
  if (notice.lines.empty()) return std::nullopt;
  return notice;
}

void set_service_pause_readers(ServicePauseReaders given) {
  const std::lock_guard guard(g_readers_mutex);
  g_readers = std::move(given);
}

PlayChanges play_changes_now() {
  PlayChanges changes;
  if (const auto pause = readers(); pause.state)
    std::tie(changes.services_on, changes.services) = pause.state();
  if (const SharedGameSession session = game_session()) {
    changes.braking_on = base::json_get_bool(gsession_settings(*session->view), "on", true);
    changes.braked = base::json_get_uint(gsession_status(*session), "n", 0);
  }
  changes.notifications_muted = notif_muted();
  changes.onedrive_closed = onedrive_was_closed();
  return changes;
}

void start_game_mode_notice(std::uint32_t game_pid) {
  (void)core::start_detached_thread("aviso modo juego", [game_pid] {
    std::this_thread::sleep_for(kNoticeDelay);
    const auto pause = readers();
    for (int wait = 0; wait < kMostPauseWaits && pause.busy && pause.busy(); ++wait)
      std::this_thread::sleep_for(std::chrono::seconds(1));
    if (!core::is_process_alive(game_pid)) return;
    if (const auto notice = start_notice(play_changes_now(), overlay::english_wanted()))
      push(*notice, kStartColour);
  });
}

void show_exit_notice(const PlayChanges& changes) {
  if (const auto notice = exit_notice(changes, overlay::english_wanted())) push(*notice, kExitColour);
}

}  // namespace vq::gamemode
