// The overlay's panel as pixels: a dark rounded card with a line per reading (label, value, unit in
// the level's colour), an optional frame-time trace and the program's mark. Drawn from plain values
// inside a layered window's paint callback.
#pragma once

#include <cstdint>
#include <memory>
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

// A surface of the panel's own size with the panel drawn on it: `reuse` itself when it has that size.
std::unique_ptr<LayeredSurface> draw_panel(LayeredContext& context, const PanelPicture& picture,
                                           std::unique_ptr<LayeredSurface> reuse = nullptr);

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
