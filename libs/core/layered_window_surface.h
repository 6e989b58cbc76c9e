// What a layered window's paint callback needs to put pixels on the screen without touching Windows
// itself: a 32-bit premultiplied-alpha drawing surface, presenting it with UpdateLayeredWindow, showing
// and hiding without activation, and a few GDI+ shapes. Called on the window's thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/layered_window.h"

namespace vq::core {

// A device-independent bitmap section with a GDI+ graphics object over its bits.
class LayeredSurface {
 public:
  // Width and height of at least 1 pixel; `valid()` is false when the system refused.
  LayeredSurface(std::int32_t width, std::int32_t height);
  LayeredSurface(const LayeredSurface&) = delete;
  LayeredSurface& operator=(const LayeredSurface&) = delete;
  ~LayeredSurface();

  bool valid() const;
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  // Anti-aliased shapes and text; owned by the surface.
  GdipGraphics graphics() const;
  // One pixel as premultiplied ARGB, after a flush; 0 outside the surface.
  Argb pixel(std::int32_t x, std::int32_t y) const;
  // Every pixel as premultiplied ARGB, rows top-down, after one flush; empty when not valid.
  std::vector<Argb> pixels() const;
  // Every pixel set to the colour (0 clears to transparent).
  void clear(Argb colour);
  // Every pixel copied from a surface of the same size; false (nothing copied) for another size.
  bool copy_from(const LayeredSurface& other);
  // Puts the surface on the screen as the window's pixels at (x, y) with the constant opacity
  // (0–255), and stores the position in the context.
  bool present(LayeredContext& context, ScreenPoint at, std::uint8_t opacity);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

// Shows the window topmost without activating it / hides it, keeping the context's shown flag.
void show_layered(LayeredContext& context);
void hide_layered(LayeredContext& context);

// The primary monitor's work area (screen without the taskbar), in physical pixels.
struct ScreenRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  bool operator==(const ScreenRect&) const = default;
};
ScreenRect primary_work_area();

void gdip_fill_rect(GdipGraphics graphics, float x, float y, float width, float height, Argb colour);
// A rectangle with rounded corners of the radius.
void gdip_fill_rounded_rect(GdipGraphics graphics, float x, float y, float width, float height, float radius,
                            Argb colour);

}  // namespace vq::core
