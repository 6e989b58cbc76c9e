// The overlay's preferences: their defaults, the effective configuration (defaults under what the user
// saved) and a change from the settings page, clamped and with unknown items dropped.
#pragma once

#include <string_view>

#include "base/json.h"

namespace vq::overlay {

inline constexpr std::string_view kOverlayPrefKey = "overlay";
inline constexpr std::string_view kDefaultHotkey = "Ctrl+Shift+L";

// {enabled, hotkey, items, x, y, scale, opacity, logo} with their built-in values.
base::Json default_overlay_config();

// The defaults with every saved key that has the right kind laid over them, then clamped.
base::Json effective_overlay_config(const base::Json* saved);

// The configuration with the body's keys of the configuration applied: numbers clamped, items kept
// only when they are in the catalogue (each once), texts and flags taken only of their own kind.
base::Json apply_overlay_change(const base::Json& config, const base::Json& body);

// Whether a hotkey text names Ctrl+Shift+O, which the games' own overlays often take.
bool is_ctrl_shift_o(std::string_view hotkey);

}  // namespace vq::overlay
