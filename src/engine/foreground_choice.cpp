/*
 * Decides when the measured foreground application is given up and which one follows it.
 * foreground_moves first checks the current target, then at intervals looks at the window in
 * front, and proposes an application once two looks in a row agree on it. The waiting candidate,
 * the time of the last look and the pauses for silent processes live in TargetState between calls.
 * The caller carries out the returned moves; targets.foreground is only read here.
 */
#include "engine/foreground_choice.h"

#include <algorithm>
#include <array>

#include "base/unicode.h"

namespace vq::engine {
namespace {

constexpr double kNoFramesGiveUpSecs = 8.0;
constexpr double kNoFramesPauseSecs = 120.0;
constexpr double kLookIntervalSecs = 2.0;
constexpr std::string_view kOwnWindowTitle = "VQ Control";

// The desktop itself, terminals, the capture and sensor tools, streaming and chat apps, browsers,
// launchers and the program's own suite.
constexpr std::array<std::string_view, 54> kExcludedExecutables{
    "explorer.exe",
    "searchhost.exe",
    "searchapp.exe",
    "startmenuexperiencehost.exe",
    "shellexperiencehost.exe",
    "applicationframehost.exe",
    "textinputhost.exe",
    "lockapp.exe",
    "dwm.exe",
    "python.exe",
    "pythonw.exe",
    "py.exe",
    "pyw.exe",
    "presentmon.exe",
    "taskmgr.exe",
    "librehardwaremonitor.exe",
    "systemsettings.exe",
    "conhost.exe",
    "windowsterminal.exe",
    "cmd.exe",
    "powershell.exe",
    "pwsh.exe",
    "sihost.exe",
    "ctfmon.exe",
    "rundll32.exe",
    "obs64.exe",
    "obs32.exe",
    "obs.exe",
    "streamlabs obs.exe",
    "streamlabs desktop.exe",
    "tiktok live studio.exe",
    "tiktoklivestudio.exe",
    "discord.exe",
    "chrome.exe",
    "msedge.exe",
    "firefox.exe",
    "opera.exe",
    "brave.exe",
    "vivaldi.exe",
    "msedgewebview2.exe",
    "spotify.exe",
    "steam.exe",
    "steamwebhelper.exe",
    "battle.net.exe",
    "whatsapp.exe",
    "telegram.exe",
    "nvidia app.exe",
    "nvidia overlay.exe",
    "code.exe",
    "vqcontrol.exe",
    "vqbrovik.exe",
    "vqtessane.exe",
    "vqlumeta.exe",
    "vqhallor.exe",
};

void clear_pending(TargetState& targets) {
  targets.foreground_pending = false;
  targets.foreground_pending_pid = 0;
}

// A capture that has run for a while without one frame: the application draws nothing to measure.
bool draws_no_frames(const std::optional<CaptureTiming>& capture, double now) {
  // A last frame older than the start belongs to an earlier capture. With a start at 100 and a
  // last frame at 90, the answer is still no at 108 and becomes yes just after it.
  return capture && now - capture->started_at > kNoFramesGiveUpSecs &&
         capture->last_frame < capture->started_at;
}

// Whether the measured application has to be given up; a silent one is kept off for a while.
bool give_up_target(TargetState& targets, const DesktopProbe& desktop,
                    const std::optional<CaptureTiming>& capture, double now) {
  // The caller must have checked that a foreground target is set.
  const std::uint32_t pid = targets.foreground->pid;
  if (!desktop.alive(pid)) return true;
  // Silence counts only while the application is in front, since one in the background may have
  // stopped drawing for that reason alone.
  if (draws_no_frames(capture, now) && desktop.foreground_pid() == pid) {
    targets.no_frames[pid] = now + kNoFramesPauseSecs;
    return true;
  }
  return false;
}

bool paused_for_no_frames(TargetState& targets, std::uint32_t pid, double now) {
  // Expired pauses of all processes are cleared here, which also keeps the map from growing.
  std::erase_if(targets.no_frames, [now](const auto& entry) { return entry.second <= now; });
  return targets.no_frames.contains(pid);
}

// The application in front when it may be measured; clears the pending candidate when it may not.
const core::ProcInfo* measurable_foreground(TargetState& targets, const DesktopProbe& desktop,
                                            std::span<const core::ProcInfo> processes,
                                            std::uint32_t current_pid, double now) {
  const std::optional<std::uint32_t> pid = desktop.foreground_pid();
  // The current target in front counts as a refusal too, so returning to it cancels a candidate
  // that was waiting.
  if (!pid || *pid == desktop.own_pid || *pid == current_pid || paused_for_no_frames(targets, *pid, now)) {
    clear_pending(targets);
    return nullptr;
  }
  const auto row = std::find_if(processes.begin(), processes.end(),
                                [pid](const core::ProcInfo& process) { return process.pid == *pid; });
  // A process not yet in the list leaves the candidate untouched, unlike the other refusals.
  if (row == processes.end()) return nullptr;
  if (is_excluded_foreground_exe(base::ascii_lower(row->name)) ||
      desktop.foreground_title().starts_with(kOwnWindowTitle)) {
    clear_pending(targets);
    return nullptr;
  }
  // Points into the caller's process list, so it is valid only while that list is unchanged.
  return &*row;
}

}  // namespace

bool is_excluded_foreground_exe(std::string_view lower_name) {
  return std::find(kExcludedExecutables.begin(), kExcludedExecutables.end(), lower_name) !=
         kExcludedExecutables.end();
}

ForegroundMoves foreground_moves(TargetState& targets, const DesktopProbe& desktop,
                                 std::span<const core::ProcInfo> processes,
                                 const std::optional<CaptureTiming>& capture, double now) {
  ForegroundMoves moves;
  std::uint32_t current_pid = targets.foreground ? targets.foreground->pid : 0;
  // Comes ahead of the interval check, so an ended process is dropped on the next call and not at
  // the next look.
  if (targets.foreground && give_up_target(targets, desktop, capture, now)) {
    moves.drop = true;
    current_pid = 0;
  }
  if (now - targets.last_foreground_check < kLookIntervalSecs) return moves;
  // Set before the look, so a refused look uses up the interval as well.
  targets.last_foreground_check = now;

  const core::ProcInfo* front = measurable_foreground(targets, desktop, processes, current_pid, now);
  if (!front) return moves;
  // A candidate needs two looks: pid 500 seen at 10 s waits, and seen again at 12 s it is taken.
  // If pid 700 is in front at 12 s instead, it becomes the candidate and can be taken at 14 s at
  // the earliest.
  if (!targets.foreground_pending || targets.foreground_pending_pid != front->pid) {
    targets.foreground_pending = true;
    targets.foreground_pending_pid = front->pid;
    return moves;
  }
  clear_pending(targets);
  moves.take = CaptureTarget{.exe = front->name,
                             .path = desktop.image_path(front->pid),
                             .info = base::Json(),
                             .create_time = front->create_time,
                             .detected_at = now,
                             .pid = front->pid};
  return moves;
}

}  // namespace vq::engine
