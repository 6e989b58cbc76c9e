// Click-through, topmost, never-activated, per-pixel-transparent windows painted with GDI+, each on a
// thread of its own (the overlay, the notices, the analysis-progress window), and the drawing helpers
// their paint callbacks share. GDI+ objects are held as opaque pointers, so no Windows type shows.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/window_handle.h"

namespace vq::core {

// GDI+ objects, opaque: a GpGraphics*, a GpFont* and a GpImage*.
using GdipGraphics = void*;
using GdipFont = void*;
using GdipImage = void*;

// Colours are 32-bit ARGB values, alpha in the top byte.
using Argb = std::uint32_t;

// Window class of every layered window.
inline constexpr std::string_view kLayeredClass = "VQSuiteLayered";
// Owners post this message (no parameters) to get a paint at once.
inline constexpr std::uint32_t kLayeredRepaint = 0x8007;  // WM_APP + 7

struct FontSpec {
  std::string family;
  float size = 0;          // pixels
  std::uint8_t style = 0;  // GDI+ FontStyle: 0 regular, 1 bold…
};

struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct TextSize {
  float width = 0;
  float height = 0;
};

struct LoadedImage {
  GdipImage image = nullptr;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The cache key of a font request: the family, the size in whole tenths of a pixel (rounded down,
// saturating; 0 for a negative size or not a number) and the style.
struct FontKey {
  std::string family;
  std::uint32_t tenths = 0;
  std::uint8_t style = 0;
  friend bool operator==(const FontKey&, const FontKey&) = default;
};
FontKey font_key(const FontSpec& spec);

struct FontKeyHash {
  std::size_t operator()(const FontKey& key) const noexcept;
};

// A measured text: the font and the text itself.
struct MeasureKey {
  FontKey font;
  std::string text;
  friend bool operator==(const MeasureKey&, const MeasureKey&) = default;
};

struct MeasureKeyHash {
  std::size_t operator()(const MeasureKey& key) const noexcept;
};

// One window's state, owned by its thread and handed to the paint callback.
struct LayeredContext {
  std::unordered_map<FontKey, GdipFont, FontKeyHash> fonts;
  std::unordered_map<std::string, std::optional<LoadedImage>> images;
  // Sizes of texts measured before: labels and units come back on every paint, and under Wine each
  // measure builds a GDI font. Emptied when it grows past a few hundred, as changing readings fill it.
  std::unordered_map<MeasureKey, TextSize, MeasureKeyHash> measures;
  WindowHandle hwnd = nullptr;
  std::uint64_t paint_count = 0;   // the paint callback counts its visible paints here
  void* measure_bitmap = nullptr;  // 1×1 PARGB GpBitmap
  GdipGraphics measure_graphics = nullptr;
  void* text_format = nullptr;  // GpStringFormat: generic typographic, no wrap, trailing spaces
  bool dragging = false;
  ScreenPoint drag_cursor;
  ScreenPoint drag_window;
  std::optional<ScreenPoint> position;          // set by the paint callback when it places the window
  std::optional<ScreenPoint> dropped_position;  // set when a drag ends; the owner takes it
  bool shown = false;                           // kept by the paint callback
  bool click_through = true;
  // Set by the paint callback when nothing is shown and nothing will change until its owner posts the
  // repaint message: the timer then rests until that message comes. Cleared before every paint.
  bool resting = false;
};

using PaintCallback = std::function<void(LayeredContext&)>;

// The window, 0 until it exists; written once by the window's thread, before it signals.
using LayeredHandle = std::shared_ptr<std::atomic<std::uintptr_t>>;

// Starts the window on a thread of its own (invisible, at 0,0, 1×1, class VQSuiteLayered, a timer of
// `period_ms` that paints while the window is not resting) and waits at most 3 s for it; 0 in the cell
// means it could not be created.
LayeredHandle start_layered_window(std::string_view title, std::uint32_t period_ms, PaintCallback paint);

// Posts the repaint message to the window, when it exists.
void request_layered_repaint(const LayeredHandle& handle);

// Turns click-through on or off (WS_EX_TRANSPARENT), from any thread. The context's flag is the
// window thread's; the owner sets it from the paint callback.
void set_layered_click_through(const LayeredHandle& handle, bool click_through);

// Drawing helpers, only from inside the paint callback, on the window's thread.
GdipFont gdip_font(LayeredContext& context, const FontSpec& spec);
void gdip_draw_text(LayeredContext& context, GdipGraphics graphics, float x, float y, std::string_view text,
                    const FontSpec& spec, Argb colour);
TextSize gdip_measure_text(LayeredContext& context, std::string_view text, const FontSpec& spec);
std::optional<LoadedImage> gdip_load_image(LayeredContext& context, const std::string& path);

// "#RRGGBB" (any number of leading "#", an optional "+", at most 32 bits of hexadecimal) with its top
// byte set to 0xFF; opaque white when unreadable.
Argb parse_hex_color(std::string_view text);

}  // namespace vq::core
