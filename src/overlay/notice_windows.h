// The notice window "VQ Control Avisos" and the progress window "VQ Control Analizando": layered,
// click-through cards at the top of the screen, each started on first use.
#pragma once

#include <cstdint>
#include <optional>

#include "overlay/notices.h"

namespace vq::overlay {

inline constexpr std::string_view kNoticeTitle = "VQ Control Avisos";
inline constexpr std::string_view kProgressTitle = "VQ Control Analizando";

// Queues a notice (at most four waiting; more are dropped) and asks the window to repaint.
void push_notice(Notice notice);

// Shows the progress notice with its start time, or hides the window for none.
void show_progress_notice(std::optional<ProgressNotice> notice);

// The progress values the engine writes.
ProgressValues& progress_values();

// The game's process: notices go to the monitor of its window while it is in front.
std::atomic<std::uint32_t>& notice_game_pid();

}  // namespace vq::overlay
