// The back end's start: the recorder and its sink, the last record request, the recording hotkey,
// the program's own leftover PresentMon sessions, and last the engine thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "common/backend.h"
#include "core/thread.h"
#include "engine/engine_state.h"
#include "frames/spike_test.h"

namespace vq::app {

inline constexpr std::string_view kF11FixedText =
    "El atajo de grabación cambió de F11 a Ctrl+0 (F11 silencia el micrófono en VQ).";
inline constexpr std::string_view kRecordHotkeyLabel = "grabar";
inline constexpr std::string_view kDefaultRecordHotkey = "Ctrl+0";

// The outside work of the start, filled by start-up; an empty one is skipped.
struct BackendStartHooks {
  // Ends one of the program's PresentMon sessions and waits for it (within a limit).
  std::function<void(const std::string& presentmon, const std::string& session)> stop_presentmon_session;
  // The names of the running trace sessions; empty when they cannot be listed.
  std::function<std::vector<std::string>()> list_trace_sessions;
  // Runs a job on a thread of its own, not waited for.
  std::function<void(std::string name, std::function<void()> job)> start_thread;
  // Runs a job the program can do without (the recorder's beep) on a thread of its own: false, and a
  // line in the program log, when the system would not start it; the caller goes on.
  core::ThreadStarter start_optional_thread;
  // Plays a row of tones (the recording's start and stop signals).
  frames::TonePlayer play_tones;
  // Starts the thermal-zone reader with the cells the sensor step reads.
  std::function<void(engine::ThermalZoneCells cells)> start_thermal_zone_poller;
  // The network diagnostics: the Internet monitor, the server watcher and its threads.
  std::function<void(const base::Json& config, const std::filesystem::path& data_dir)> start_network;
  // Moves the engine's start into the engine thread, which never ends.
  std::function<void(engine::EngineStart start)> start_engine;
};

// `captures_max_mb` of the configuration when it is a signed 64-bit integer, else 300.
std::int64_t configured_captures_max_mb(const base::Json& config);

// `record_beep` of the configuration when it is a boolean, else true.
bool configured_record_beep(const base::Json& config);

// The tones of a recorder event: a high pair for "start", a falling pair for anything else.
std::vector<frames::Tone> recorder_event_tones(std::string_view event);

// F11 mutes the microphone in the game, so a stored F11 becomes Ctrl+0 unless the user chose it
// through the hotkey route (`hk_f11_ok`).
bool must_move_from_f11(std::string_view hotkey, const base::Json& preferences);

// "VQControlPM" or "VQControlPM_<suffix>", ignoring ASCII case: a PresentMon session of this program's
// naming. Its network and processor traces are named otherwise and are not PresentMon's to end.
bool is_own_presentmon_session(std::string_view name);

// The sessions a crashed run may have left besides the main one, each once: earlier versions' and the
// spike test's trials, those of the served games followed by their executable name, then any other
// running session of the program's naming (a game since taken out of the table).
std::vector<std::string> leftover_own_sessions(const base::Json& games,
                                               const std::vector<std::string>& running);

// The PresentMon path the start found, for the exit routine; nothing before the start or without it.
std::optional<std::string> started_presentmon_path();

// Runs once on the start-up thread, after backend_new and before the server starts.
void backend_start(common::Backend& backend, engine::EngineStart start, const BackendStartHooks& hooks);

}  // namespace vq::app
