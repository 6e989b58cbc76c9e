// Game mode at the game's start, change of process and exit, on each tick, and its part of the
// snapshot's `play`.
#pragma once

#include <cstdint>

namespace vq::tweaks {
struct SlimState;
}

namespace vq::engine {

struct EngineState;
struct PlayFeatures;

void game_mode_game_started(EngineState& state, std::uint32_t game_pid);
void game_mode_process_changed(EngineState& state, std::uint32_t game_pid);
void game_mode_game_closed(EngineState& state);
// Every tick: the live boost's timer and periodic purge, and the streaming apps' affinity.
void game_mode_tick(EngineState& state);
void game_mode_play_features(EngineState& state, PlayFeatures& play);
// The part Windows ligero owns: pausing services and closing apps while playing.
void slim_play_features(tweaks::SlimState& slim, PlayFeatures& play);

}  // namespace vq::engine
