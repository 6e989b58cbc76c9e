#include "core/layered_window.h"

// clang-format off
#include "core/gdiplus_include.h"
// clang-format on

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>

#include "core/thread.h"
#include "core/wide.h"

namespace vq::core {
namespace {

namespace gp = Gdiplus::DllExports;
using Gdiplus::GpFontFamily;
using Gdiplus::GpGraphics;
using Gdiplus::GpStringFormat;

constexpr UINT_PTR kPaintTimer = 1;
constexpr auto kReadyWait = std::chrono::seconds(3);
constexpr int kNoWrapMeasureTrailingSpaces = 0x1800;
// Text boxes are laid out in a rectangle this large, so that nothing is cut.
constexpr float kLayoutExtent = 10000.0F;
// A panel measures a few dozen texts; readings that change add one entry per new figure.
constexpr std::size_t kMostMeasures = 512;
// The height of a line is at least this many times the size.
constexpr float kLineHeight = 1.2F;

// A one-shot signal with a timed wait.
struct Ready {
  std::mutex mutex;
  std::condition_variable changed;
  bool signalled = false;
  void signal() {
    const std::lock_guard lock(mutex);
    signalled = true;
    changed.notify_all();
  }
};

// What the window procedure finds in the window's user data.
struct WindowData {
  LayeredContext context;
  PaintCallback paint;
  std::uint32_t period_ms = 0;
  bool timer_on = false;
};

// The timer runs while the window is not resting; a repaint message wakes a resting window.
void keep_timer(HWND window, WindowData& data) {
  if (data.context.resting && data.timer_on) {
    KillTimer(window, kPaintTimer);
    data.timer_on = false;
  } else if (!data.context.resting && !data.timer_on) {
    data.timer_on = SetTimer(window, kPaintTimer, data.period_ms, nullptr) != 0;
  }
}

// A paint, after which the timer runs or stops as the painter left the window resting or not.
void wake(HWND window, WindowData& data) {
  data.context.resting = false;
  data.paint(data.context);
  keep_timer(window, data);
}

void start_gdiplus() {
  Gdiplus::GdiplusStartupInput input;
  input.GdiplusVersion = 1;
  ULONG_PTR token = 0;
  // Each window thread starts GDI+ for itself and never shuts it down.
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
}

LRESULT drag_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LayeredContext& context) {
  switch (message) {
    case WM_SETCURSOR:
      if (context.click_through) return DefWindowProcW(window, message, wparam, lparam);
      SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
      return 1;
    case WM_LBUTTONDOWN: {
      if (context.click_through) return DefWindowProcW(window, message, wparam, lparam);
      if (!context.position) return 0;
      POINT cursor{};
      GetCursorPos(&cursor);
      context.drag_cursor = {cursor.x, cursor.y};
      context.drag_window = *context.position;
      context.dragging = true;
      SetCapture(window);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (context.dragging) {
        POINT cursor{};
        GetCursorPos(&cursor);
        const ScreenPoint moved{context.drag_window.x + (cursor.x - context.drag_cursor.x),
                                context.drag_window.y + (cursor.y - context.drag_cursor.y)};
        SetWindowPos(window, nullptr, moved.x, moved.y, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
        context.position = moved;
      }
      return 0;
    case WM_LBUTTONUP:
      if (context.dragging) {
        context.dragging = false;
        ReleaseCapture();
        context.dropped_position = context.position;
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

LRESULT CALLBACK layered_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* data = reinterpret_cast<WindowData*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (data == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_TIMER:
    case kLayeredRepaint:
    // A resting window learns of a moved work area or another display here, not on its timer.
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
      wake(window, *data);
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      // A drag that starts needs the timer, and one that ends leaves a place for the owner to keep:
      // either wakes a resting window.
      const bool was_dragging = data->context.dragging;
      const LRESULT result = drag_message(window, message, wparam, lparam, data->context);
      if (data->context.dragging != was_dragging) wake(window, *data);
      return result;
    }
    default:
      return drag_message(window, message, wparam, lparam, data->context);
  }
}

void make_measuring_surface(LayeredContext& context) {
  Gdiplus::GpBitmap* bitmap = nullptr;
  gp::GdipCreateBitmapFromScan0(1, 1, 0, PixelFormat32bppPARGB, nullptr, &bitmap);
  context.measure_bitmap = bitmap;
  GpGraphics* graphics = nullptr;
  if (bitmap != nullptr) gp::GdipGetImageGraphicsContext(bitmap, &graphics);
  if (graphics != nullptr) gp::GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
  context.measure_graphics = graphics;
  GpStringFormat* generic = nullptr;
  GpStringFormat* format = nullptr;
  gp::GdipStringFormatGetGenericTypographic(&generic);
  if (generic != nullptr) gp::GdipCloneStringFormat(generic, &format);
  if (format != nullptr) gp::GdipSetStringFormatFlags(format, kNoWrapMeasureTrailingSpaces);
  context.text_format = format;
}

void window_thread(const std::wstring& title, std::uint32_t period_ms, PaintCallback paint,
                   const LayeredHandle& cell, const std::shared_ptr<Ready>& ready) {
  // Coordinates and sizes in physical pixels on every monitor. Looked up: older systems lack it.
  using SetContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
  if (const HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
    if (const auto set = reinterpret_cast<SetContext>(
            reinterpret_cast<void*>(GetProcAddress(user32, "SetThreadDpiAwarenessContext")))) {
      set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }
  }
  start_gdiplus();
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const std::wstring class_name = to_wide(kLayeredClass);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = layered_window_proc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = class_name.c_str();
  RegisterClassW(&window_class);  // the second and later windows find it registered

  const HWND window = CreateWindowExW(
      WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST,
      class_name.c_str(), title.c_str(), WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) {
    ready->signal();
    return;  // the paint callback goes with the thread
  }
  auto data = std::make_unique<WindowData>();
  data->context.hwnd = window;
  make_measuring_surface(data->context);
  data->paint = std::move(paint);
  data->period_ms = period_ms;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data.get()));
  cell->store(reinterpret_cast<std::uintptr_t>(window));
  ready->signal();
  keep_timer(window, *data);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

GpFontFamily* installed_family(const std::string& name) {
  GpFontFamily* family = nullptr;
  if (gp::GdipCreateFontFamilyFromName(to_wide(name).c_str(), nullptr, &family) != Gdiplus::Ok)
    return nullptr;
  return family;
}

}  // namespace

FontKey font_key(const FontSpec& spec) {
  const double tenths = static_cast<double>(spec.size) * 10.0;
  std::uint32_t whole = 0;
  if (!(tenths > 0)) {
    whole = 0;  // negative, zero or not a number
  } else if (tenths >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
    whole = std::numeric_limits<std::uint32_t>::max();
  } else {
    whole = static_cast<std::uint32_t>(tenths);
  }
  return {spec.family, whole, spec.style};
}

std::size_t FontKeyHash::operator()(const FontKey& key) const noexcept {
  std::size_t hash = std::hash<std::string>{}(key.family);
  hash ^= std::hash<std::uint64_t>{}((std::uint64_t{key.tenths} << 8) | key.style) + 0x9E3779B97F4A7C15ULL +
          (hash << 6) + (hash >> 2);
  return hash;
}

std::size_t MeasureKeyHash::operator()(const MeasureKey& key) const noexcept {
  const std::size_t hash = FontKeyHash{}(key.font);
  return hash ^ (std::hash<std::string>{}(key.text) + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2));
}

LayeredHandle start_layered_window(std::string_view title, std::uint32_t period_ms, PaintCallback paint) {
  auto cell = std::make_shared<std::atomic<std::uintptr_t>>(0);
  auto ready = std::make_shared<Ready>();
  const bool started = start_detached_thread(
      "ventana superpuesta", [title = to_wide(title), period_ms, paint = std::move(paint), cell, ready] {
        window_thread(title, period_ms, paint, cell, ready);
      });
  if (!started) return cell;
  std::unique_lock lock(ready->mutex);
  ready->changed.wait_for(lock, kReadyWait, [&] { return ready->signalled; });
  return cell;
}

void request_layered_repaint(const LayeredHandle& handle) {
  if (const auto window = handle ? handle->load() : 0) {
    PostMessageW(reinterpret_cast<HWND>(window), kLayeredRepaint, 0, 0);
  }
}

void set_layered_click_through(const LayeredHandle& handle, bool click_through) {
  const auto window = reinterpret_cast<HWND>(handle ? handle->load() : 0);
  if (window == nullptr) return;
  LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  style = click_through ? (style | WS_EX_TRANSPARENT) : (style & ~LONG_PTR{WS_EX_TRANSPARENT});
  SetWindowLongPtrW(window, GWL_EXSTYLE, style);
}

GdipFont gdip_font(LayeredContext& context, const FontSpec& spec) {
  FontKey key = font_key(spec);
  if (const auto found = context.fonts.find(key); found != context.fonts.end()) return found->second;
  INT style = spec.style;
  GpFontFamily* family = installed_family(spec.family);
  bool generic = false;
  if (family == nullptr) {
    // The fallbacks are always bold, whatever was asked: the painters ask for heavy faces.
    style = Gdiplus::FontStyleBold;
    family = installed_family("Segoe UI");
    if (family == nullptr) family = installed_family("Arial");
    if (family == nullptr) {
      gp::GdipGetGenericFontFamilySansSerif(&family);
      generic = true;
    }
  }
  Gdiplus::GpFont* font = nullptr;
  if (family != nullptr) {
    gp::GdipCreateFont(family, std::max(spec.size, 1.0F), style, Gdiplus::UnitPixel, &font);
    if (!generic) gp::GdipDeleteFontFamily(family);
  }
  context.fonts.emplace(std::move(key), font);
  return font;
}

void gdip_draw_text(LayeredContext& context, GdipGraphics graphics, float x, float y, std::string_view text,
                    const FontSpec& spec, Argb colour) {
  if (text.empty() || graphics == nullptr) return;
  auto* font = static_cast<Gdiplus::GpFont*>(gdip_font(context, spec));
  if (font == nullptr) return;
  Gdiplus::GpSolidFill* brush = nullptr;
  gp::GdipCreateSolidFill(colour, &brush);
  const std::wstring wide = to_wide(text);
  const Gdiplus::RectF layout(x, y, kLayoutExtent, kLayoutExtent);
  gp::GdipDrawString(static_cast<GpGraphics*>(graphics), wide.data(), static_cast<INT>(wide.size()), font,
                     &layout, static_cast<GpStringFormat*>(context.text_format), brush);
  if (brush != nullptr) gp::GdipDeleteBrush(brush);
}

TextSize gdip_measure_text(LayeredContext& context, std::string_view text, const FontSpec& spec) {
  const float line = kLineHeight * spec.size;
  if (text.empty()) return {0, line};
  MeasureKey key{font_key(spec), std::string(text)};
  if (const auto found = context.measures.find(key); found != context.measures.end())
    return {found->second.width, std::max(found->second.height, line)};
  auto* font = static_cast<Gdiplus::GpFont*>(gdip_font(context, spec));
  if (font == nullptr || context.measure_graphics == nullptr) return {0, line};
  const std::wstring wide = to_wide(text);
  const Gdiplus::RectF layout(0, 0, kLayoutExtent, kLayoutExtent);
  Gdiplus::RectF box;
  gp::GdipMeasureString(static_cast<GpGraphics*>(context.measure_graphics), wide.data(),
                        static_cast<INT>(wide.size()), font, &layout,
                        static_cast<GpStringFormat*>(context.text_format), &box, nullptr, nullptr);
  // The box as measured: requests that share a font differ only in the least line height.
  const TextSize box_size{std::ceil(box.Width), std::ceil(box.Height)};
  if (context.measures.size() >= kMostMeasures) context.measures.clear();
  context.measures.emplace(std::move(key), box_size);
  return {box_size.width, std::max(box_size.height, line)};
}

std::optional<LoadedImage> gdip_load_image(LayeredContext& context, const std::string& path) {
  if (const auto found = context.images.find(path); found != context.images.end()) return found->second;
  std::optional<LoadedImage> loaded;
  Gdiplus::GpBitmap* bitmap = nullptr;
  if (gp::GdipCreateBitmapFromFile(to_wide(path).c_str(), &bitmap) == Gdiplus::Ok && bitmap != nullptr) {
    UINT width = 0;
    UINT height = 0;
    gp::GdipGetImageWidth(bitmap, &width);
    gp::GdipGetImageHeight(bitmap, &height);
    loaded = LoadedImage{bitmap, width, height};
  }
  context.images.emplace(path, loaded);
  return loaded;
}

Argb parse_hex_color(std::string_view text) {
  constexpr Argb kWhite = 0xFFFFFFFF;
  while (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return kWhite;
  std::uint64_t value = 0;
  for (const char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return kWhite;
    }
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > 0xFFFFFFFFULL) return kWhite;
  }
  return static_cast<Argb>(value) | 0xFF000000U;
}

}  // namespace vq::core
