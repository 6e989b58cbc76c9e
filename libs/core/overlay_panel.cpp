/*
 * Turns plain picture values into pixels on layered surfaces. A panel is first laid out from
 * measured text, then painted in two passes over that one layout: the still parts go to a backdrop
 * kept in the canvas, and a paint copies the backdrop to the working surface and adds the
 * readings. The backdrop is redrawn when the layout or the still side of the picture differs from
 * the last one drawn. A card is measured and painted in one go, with nothing kept between calls.
 */
#include "core/overlay_panel.h"

#include <algorithm>
#include <cmath>

namespace vq::core {
namespace {

// Colours are ARGB with alpha in the top byte: 0xE0 (224 of 255) lets a little of the screen
// through, 0xFF is opaque.
constexpr Argb kPanelBack = 0xE0111814;
constexpr Argb kPanelEdge = 0xFFFFB627;
constexpr Argb kLabelColour = 0xFFBFCBBF;
constexpr Argb kTitleColour = 0xFFEDF3EC;
constexpr Argb kTraceColour = 0xFF5AB4FF;
constexpr std::string_view kFamily = "Segoe UI";
// The panel multiplies these lengths by its scale, so a pad of 8 becomes 16 at scale 2.
constexpr float kPad = 8;
constexpr float kLineGap = 2;
constexpr float kTraceHeight = 26;
// The least width of a card; a longer title or line widens it.
constexpr float kCardWidth = 340;

FontSpec font(float size, std::uint8_t style = 0) { return FontSpec{std::string(kFamily), size, style}; }

void draw_trace(GdipGraphics graphics, const std::vector<double>& trace, float x, float y, float width,
                float height) {
  // This also keeps the divisions by the trace's size away from zero.
  if (trace.size() < 2) return;
  // Steady frames sit at half height, so a spike stands out above them.
  double sum = 0;
  for (const double value : trace) sum += value;
  // A steady trace of 16 gets a top of 32, so its bars are half high. Nine values of 10 and one of
  // 50 have a mean of 14: the top is then 50, the spike fills the height and the others reach a
  // fifth. The floor of 1 keeps an all-zero trace from dividing by zero.
  const double top = std::max(
      {*std::max_element(trace.begin(), trace.end()), 2 * sum / static_cast<double>(trace.size()), 1.0});
  const float step = width / static_cast<float>(trace.size());
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const float bar = static_cast<float>(std::clamp(trace[i] / top, 0.0, 1.0)) * height;
    // y grows downwards, so a bar starts at the bottom edge minus its height. The half pixel taken
    // off the width separates the bars, and the minimums keep narrow or zero ones visible.
    gdip_fill_rect(graphics, x + step * static_cast<float>(i), y + height - bar, std::max(step - 0.5F, 0.5F),
                   std::max(bar, 1.0F), kTraceColour);
  }
}

}  // namespace

namespace {

// The widest label and the widest value with its unit are found separately, so any line fits
// between the two columns. At scale 1, a label of 60 and a value with unit of 50 give 8 * 3 + 60 +
// 50 = 134.
PanelLayout panel_layout(LayeredContext& context, const PanelPicture& picture, float s) {
  float label_width = 0;
  float value_width = 0;
  PanelLayout layout;
  for (const PanelLine& line : picture.lines) {
    const TextSize label = gdip_measure_text(context, line.label, font(12 * s));
    const TextSize value = gdip_measure_text(context, line.value, font(15 * s, 1));
    const TextSize unit = gdip_measure_text(context, line.unit, font(11 * s));
    label_width = std::max(label_width, label.width);
    value_width = std::max(value_width, value.width + unit.width + 3 * s);
    layout.line_height = std::max({layout.line_height, label.height, value.height});
  }
  layout.line_height = std::max(layout.line_height, 18 * s);
  const float pad = kPad * s;
  layout.width = std::max(pad * 3 + label_width + value_width, 90 * s);
  layout.height = pad * 2;
  // Must measure the same text in the same font as draw_panel_parts, or the lines there would not
  // end where this height does.
  if (picture.logo) layout.height += gdip_measure_text(context, "VQ", font(10 * s, 1)).height;
  for (const PanelLine& line : picture.lines)
    layout.height += layout.line_height + kLineGap * s + (line.graph ? kTraceHeight * s : 0);
  return layout;
}

// The panel's parts, top to bottom: the still ones (card, mark, labels, units) or the readings (values
// and trace). They never overlap, so drawing the readings over a copy of the still parts gives the
// pixels of drawing them all at once.
enum class PanelParts { still, readings };

// Both passes move y by the same steps whether or not they draw, which keeps the readings level
// with their labels. A new part must therefore advance y outside the test for the pass.
void draw_panel_parts(LayeredContext& context, const PanelPicture& picture, const PanelLayout& layout,
                      float s, GdipGraphics g, PanelParts parts) {
  const FontSpec label_font = font(12 * s);
  const FontSpec value_font = font(15 * s, 1);
  const FontSpec unit_font = font(11 * s);
  const FontSpec logo_font = font(10 * s, 1);
  const bool still = parts == PanelParts::still;
  const float pad = kPad * s;
  const float width = layout.width;
  if (still) {
    // The outline is a full card in the edge colour with a smaller card laid over it, which leaves
    // a rim of 2 pixels at scale 1.
    gdip_fill_rounded_rect(g, 0, 0, width, layout.height, 8 * s, picture.outline ? kPanelEdge : kPanelBack);
    if (picture.outline)
      gdip_fill_rounded_rect(g, 2 * s, 2 * s, width - 4 * s, layout.height - 4 * s, 7 * s, kPanelBack);
  }
  float y = pad;
  if (picture.logo) {
    if (still) gdip_draw_text(context, g, pad, y - 2 * s, "VQ", logo_font, kPanelEdge);
    y += gdip_measure_text(context, "VQ", logo_font).height;
  }
  for (const PanelLine& line : picture.lines) {
    // Needed in both passes: the value's position depends on the unit's width.
    const TextSize unit = gdip_measure_text(context, line.unit, unit_font);
    const float right = width - pad;
    if (still) {
      gdip_draw_text(context, g, pad, y + 2 * s, line.label, label_font, kLabelColour);
      gdip_draw_text(context, g, right - unit.width, y + 4 * s, line.unit, unit_font, kLabelColour);
    } else {
      const TextSize value = gdip_measure_text(context, line.value, value_font);
      // Right-aligned: with right at 126, a unit of 20 and a value of 27, the unit starts at 106
      // and the value at 126 - 20 - 3 - 27 = 76.
      gdip_draw_text(context, g, right - unit.width - 3 * s - value.width, y, line.value, value_font,
                     line.colour);
    }
    y += layout.line_height + kLineGap * s;
    if (line.graph) {
      if (!still) draw_trace(g, picture.trace, pad, y, width - 2 * pad, kTraceHeight * s - 4 * s);
      y += kTraceHeight * s;
    }
  }
}

// The picture without its readings: what the still parts are drawn from.
PanelPicture still_picture(const PanelPicture& picture) {
  // Units, scale, mark and outline stay in, because the still pass draws from them. Values and
  // their colours are blanked, so a change in them alone does not make the pictures unequal.
  PanelPicture still = picture;
  still.trace.clear();
  for (PanelLine& line : still.lines) {
    line.value.clear();
    line.colour = 0;
  }
  return still;
}

// A surface of the size, `reuse` itself when it has that size (a new one is a DIB section and a GDI+
// bitmap with its graphics).
std::unique_ptr<LayeredSurface> sized_surface(std::unique_ptr<LayeredSurface> reuse, std::int32_t width,
                                              std::int32_t height) {
  // A reused surface still holds its old pixels, so the caller has to clear or overwrite it.
  if (reuse && reuse->valid() && reuse->width() == width && reuse->height() == height) return reuse;
  return std::make_unique<LayeredSurface>(width, height);
}

}  // namespace

LayeredSurface* draw_panel(LayeredContext& context, const PanelPicture& picture, PanelCanvas& canvas) {
  const float s = std::clamp(picture.scale, 0.5F, 2.0F);
  const PanelLayout layout = panel_layout(context, picture, s);
  // Rounded up so that a fraction of a pixel at the right or bottom edge is not cut off.
  const auto pixel_width = static_cast<std::int32_t>(std::ceil(layout.width));
  const auto pixel_height = static_cast<std::int32_t>(std::ceil(layout.height));

  PanelPicture still = still_picture(picture);
  // The layout is compared too, because a longer value can widen the panel and so move the units.
  const bool same_still = canvas.still && canvas.still_layout == layout && *canvas.still == still &&
                          canvas.backdrop && canvas.backdrop->valid();
  if (!same_still) {
    canvas.backdrop = sized_surface(std::move(canvas.backdrop), pixel_width, pixel_height);
    // Forgotten before the redraw, so that a surface the system refused is not taken for a
    // finished backdrop at the next paint.
    canvas.still.reset();
    if (!canvas.backdrop->valid()) return canvas.backdrop.get();
    canvas.backdrop->clear(0);
    draw_panel_parts(context, picture, layout, s, canvas.backdrop->graphics(), PanelParts::still);
    canvas.still = std::move(still);
    canvas.still_layout = layout;
  }
  canvas.surface = sized_surface(std::move(canvas.surface), pixel_width, pixel_height);
  if (!canvas.surface->valid()) return canvas.surface.get();
  // Both surfaces have the same pixel size here, as copy_from requires. It replaces every pixel,
  // so the last paint's readings vanish without a clear.
  canvas.surface->copy_from(*canvas.backdrop);
  draw_panel_parts(context, picture, layout, s, canvas.surface->graphics(), PanelParts::readings);
  return canvas.surface.get();
}

// A single drawing uses a throwaway canvas and keeps only the working surface.
std::unique_ptr<LayeredSurface> draw_panel(LayeredContext& context, const PanelPicture& picture) {
  PanelCanvas canvas;
  draw_panel(context, picture, canvas);
  return std::move(canvas.surface);
}

std::unique_ptr<LayeredSurface> draw_card(LayeredContext& context, const CardPicture& picture) {
  const FontSpec title_font = font(16, 1);
  const FontSpec line_font = font(13);
  const float pad = 12;
  const TextSize title = gdip_measure_text(context, picture.title, title_font);
  float height = pad * 2 + title.height + 4;
  // The extra 6 is the room taken by the coloured bar at the left edge.
  float width = std::max(kCardWidth, title.width + pad * 2 + 6);
  for (const std::string& line : picture.lines) {
    const TextSize size = gdip_measure_text(context, line, line_font);
    height += size.height + 2;
    width = std::max(width, size.width + pad * 2 + 6);
  }
  // Room for the progress bar: a gap of 4, the bar's 6 and 4 below it.
  if (picture.progress >= 0) height += 14;

  auto surface = std::make_unique<LayeredSurface>(static_cast<std::int32_t>(std::ceil(width)),
                                                  static_cast<std::int32_t>(std::ceil(height)));
  if (!surface->valid()) return surface;
  surface->clear(0);
  const GdipGraphics g = surface->graphics();
  gdip_fill_rounded_rect(g, 0, 0, width, height, 10, 0xF0111814);
  gdip_fill_rounded_rect(g, 0, 0, 6, height, 3, picture.accent);
  float y = pad;
  gdip_draw_text(context, g, pad + 6, y, picture.title, title_font, picture.accent);
  y += title.height + 4;
  for (const std::string& line : picture.lines) {
    gdip_draw_text(context, g, pad + 6, y, line, line_font, kTitleColour);
    y += gdip_measure_text(context, line, line_font).height + 2;
  }
  if (picture.progress >= 0) {
    const float bar = width - pad * 2 - 6;
    gdip_fill_rounded_rect(g, pad + 6, y + 4, bar, 6, 3, 0xFF2A332D);
    // Drawn over the full-length track. A card 340 wide has a track of 340 - 24 - 6 = 310, so a
    // progress of 0.5 fills 155; values above 1 fill it all.
    gdip_fill_rounded_rect(g, pad + 6, y + 4, bar * std::clamp(picture.progress, 0.0F, 1.0F), 6, 3,
                           picture.accent);
  }
  return surface;
}

}  // namespace vq::core
