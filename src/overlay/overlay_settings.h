// The overlay's settings as the pages and the rest of the program use them: the effective
// configuration, saving it, the settings view, a change from the page, switching it on and off, its
// status and the streaming page's rows and picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/json.h"
#include "overlay/overlay_state.h"

namespace vq::overlay {

inline constexpr std::string_view kSaved = "Overlay guardado.";
inline constexpr std::string_view kNotSaved = "No se pudieron guardar los ajustes.";
inline constexpr std::string_view kUnavailable = "El overlay no está disponible.";
inline constexpr std::string_view kWindowFailed = "No se pudo crear el overlay.";
inline constexpr std::string_view kHotkeyOPref = "ov_hk_o_ok";

base::Json overlay_config(OverlayState& state);
// Keeps the overlay settings in the preferences and saves them; false when they could not be saved.
bool save_overlay_config(OverlayState& state, const base::Json& config);

// {cfg, items (the catalogue), hotkey_ok, move, err}.
base::Json overlay_settings_view(OverlayState& state);
// {ok, msg, cfg}.
base::Json overlay_action(OverlayState& state, const base::Json& body);
// {on, hotkey, err}.
base::Json overlay_status(OverlayState& state);
void toggle_overlay(OverlayState& state);

// {rows}: the snapshot's overlay rows of the chosen ids (comma-separated; empty: all).
base::Json obs_overlay_data(OverlayState& state, std::string_view ids);
std::string overlay_frame_bytes(OverlayState& state, std::uint32_t have);

// The configured item list, or null before the state exists.
base::Json overlay_items();

}  // namespace vq::overlay
