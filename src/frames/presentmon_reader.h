// The capture's reader thread: keeps PresentMon running against the game and turns its CSV into
// frames, with a ladder of option lists for PresentMon builds that refuse some options.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frames/capture_handle.h"
#include "frames/frame_stats.h"
#include "frames/presentmon_args.h"
#include "frames/presentmon_process.h"

namespace vq::frames {

inline constexpr std::string_view kStatusBf6Blocked =
    "Battlefield 6 no deja empezar a medir los FPS cuando ya está abierto. Cierra el juego, su anticheat "
    "(EAAntiCheat.GameService.exe) y Steam o EA app, y vuelve a abrir el juego con VQ Control ya abierto: "
    "así "
    "la medición queda lista antes de que arranque.";
inline constexpr std::string_view kStatusNeedsAdmin =
    "PresentMon no pudo capturar. Ejecuta VQ Control como administrador y revisa data/presentmon.log";

// What the reader needs of the world around it.
struct ReaderServices {
  PresentMonLauncher launch;
  const std::atomic<bool>* app_exiting = nullptr;  // the program is closing
  bool csv_to_file = false;                        // VQ_PM_FILE is set
  std::function<double()> now;                     // Unix seconds
  std::function<void(double secs)> sleep;
  // The pause after a read that brought less than half the buffer, so that rows gather between reads;
  // none when 0.
  double gather_secs = 0;
  // Ends a session of ours by name and waits for it (PresentMon's own terminate option); none skips it.
  std::function<void(const std::string& presentmon_path, const std::string& session)> end_session;
};

// The system clock, a real sleep, rows gathered for 25 ms between reads and file mode when VQ_PM_FILE
// is set to any text; the launcher and the exit flag are the caller's.
ReaderServices default_reader_services(PresentMonLauncher launch, const std::atomic<bool>* app_exiting);

struct CaptureTarget {
  std::string presentmon_path;
  std::string session_name;  // name mode only
  std::filesystem::path presentmon_log;
  std::optional<std::string> process_name;  // name mode when present
  std::uint32_t pid = 0;
  std::shared_ptr<FrameHub> hub;
  std::shared_ptr<CaptureHandle> handle;
  std::shared_ptr<CaptureStopFlag> stop;
  std::shared_ptr<CaptureChild> child;
};

// One run of PresentMon with `args`; true when a CSV header with a frame-time column was accepted.
bool run_presentmon_csv(const CaptureTarget& target, const ArgList& args, const ReaderServices& services);

// The thread body; returns once the stop flag is set.
void presentmon_reader(const CaptureTarget& target, const ReaderServices& services);

// The argument lists of a pass when none has worked yet.
std::vector<ArgList> reader_arg_variants(const CaptureTarget& target, bool csv_to_file);

// The status text and pause in seconds after a pass.
struct PassPause {
  std::string_view status;
  double secs;
};
PassPause pause_after_pass(const CaptureTarget& target, std::uint32_t failures,
                           std::optional<std::int32_t> exit_code);

}  // namespace vq::frames
