// The overlay's panel as pixels: a dark rounded card with a line per reading (label, value, unit in
// the level's colour), an optional frame-time trace and the program's mark. Drawn from plain values
// inside a layered window's paint callback.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/layered_window.h"
#include "core/layered_window_surface.h"

namespace vq::core {

struct PanelLine {
  std::string label;
  std::string value;
  std::string unit;
  Argb colour = 0xFFEDF3EC;
  bool graph = false;  // the line draws the trace under it
  bool operator==(const PanelLine&) const = default;
};

struct PanelPicture {
  std::vector<PanelLine> lines;
  std::vector<double> trace;  // frame times, oldest first
  float scale = 1.0F;
  bool logo = true;
  bool outline = false;  // the panel is being placed: an amber frame shows that it can be dragged
  bool operator==(const PanelPicture&) const = default;
};

// A surface of the panel's own size with the panel drawn on it.
std::unique_ptr<LayeredSurface> draw_panel(LayeredContext& context, const PanelPicture& picture);

// What a window that shows the panel keeps between paints: the surface it draws on and, beside it,
// the panel's still parts (card, mark, labels, units) as last drawn. While they stay the same, a paint
// copies them and draws only the readings.
struct PanelLayout {
  float width = 0;
  float height = 0;
  float line_height = 0;
  bool operator==(const PanelLayout&) const = default;
};
struct PanelCanvas {
  std::unique_ptr<LayeredSurface> surface;
  std::unique_ptr<LayeredSurface> backdrop;
  std::optional<PanelPicture> still;  // what the backdrop was drawn from, at that layout
  PanelLayout still_layout;
};

// The panel drawn on the canvas's surface, which it returns (not valid when the system refused one).
LayeredSurface* draw_panel(LayeredContext& context, const PanelPicture& picture, PanelCanvas& canvas);

// A notice card: a coloured bar, a bold title and lines under it.
struct CardPicture {
  std::string title;
  std::vector<std::string> lines;
  Argb accent = 0xFFFFB627;
  float progress = -1;  // 0–1 draws a progress bar; negative: none
  bool operator==(const CardPicture&) const = default;
};
std::unique_ptr<LayeredSurface> draw_card(LayeredContext& context, const CardPicture& picture);

}  // namespace vq::core
