// The desktop as the user sees it: the foreground window, the processes that own visible windows,
// message boxes, and the tray's hidden window.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/window_handle.h"

namespace vq::core {

// The pid of the foreground window; nothing without one or when its pid is 0.
std::optional<std::uint32_t> foreground_pid();

// The foreground window's title (at most 255 characters); empty without one.
std::string foreground_window_title();

// The owners of every visible, titled top-level window larger than 1×1 pixel.
std::set<std::uint32_t> titled_window_pids();

// An information box without an owner; waits until it is closed.
void message_box(std::string_view text, std::string_view caption);

// The uninstaller's question, topmost, Yes/No or Yes/No/Cancel; the id of the button (6 yes, 7 no, 2 cancel).
int ask_uninstall(std::string_view caption, std::string_view question, bool with_cancel);

// The tray publishes its hidden window here when it starts and clears it when it ends.
void publish_tray_window(WindowHandle window);

// Posts WM_CLOSE to the tray's hidden window when there is one: the icon goes and the tray thread ends.
void close_tray();

}  // namespace vq::core
