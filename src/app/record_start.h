// POST /api/record/start and the recording hotkey: remembering the request and its length and
// delay, taking the context the capture will carry, and putting a new recording into the recorder.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"
#include "common/backend.h"

namespace vq::app {

// The longest and shortest set length of a recording, in seconds.
inline constexpr double kMaxRecordingSecs = 1800;
inline constexpr double kMinRecordingSecs = 5;

// Without the game the program in front is measured in its place, and its frames are recorded.
inline constexpr std::string_view kNotRunningSuffix =
    " (el juego no está abierto: se grabarán los sensores, y los FPS de la app que tengas al frente si "
    "los da.)";
inline constexpr std::string_view kAppMeasuredSuffix =
    " (el juego no está abierto: se grabarán los FPS de {} y los sensores.)";
// Without PresentMon no frames come from anything: only the sensors are recorded, also of the game.
inline constexpr std::string_view kSensorsOnlySuffix =
    " (el juego no está abierto: solo se grabarán sensores, sin FPS.)";
inline constexpr std::string_view kGameWithoutFramesSuffix =
    " (no se pueden leer los FPS: solo se grabarán sensores.)";

// What a start request asks for, read leniently from its body.
struct RecordRequest {
  base::Json duration_set;  // null (until stopped), a float of 5 s or more, 0.0, or the integer 1800
  double delay_secs = 0;    // never negative
  std::string name;         // trimmed, at most 60 characters
};

RecordRequest read_record_request(const base::Json& body);

// How the hotkey's start differs from the page's: no delay, and the user's saved delay is kept.
struct RecordStartOptions {
  bool remember_delay = true;
};

// {ok, msg}: "Grabando…" or "Grabación programada.", or the refusal while a recording is held.
base::Json api_record_start(common::Backend& backend, const base::Json& body,
                            RecordStartOptions options = {});

// The recording hotkey: stops and saves a recording held, else starts one from the last request
// at once.
void record_toggle();

// The highest refresh rate the engine knows: the live snapshot's `max_hz` when it is a number.
std::optional<double> live_max_hz(common::Backend& backend);

// Total video memory in GiB with one decimal; null when unknown or zero.
base::Json vram_total_gb(const base::Json& gpu, const base::Json& snapshot);

}  // namespace vq::app
