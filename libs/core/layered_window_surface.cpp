#include "core/layered_window_surface.h"

// clang-format off
#include "core/gdiplus_include.h"
// clang-format on

#include <cstring>

namespace vq::core {
namespace {

namespace gp = Gdiplus::DllExports;
using Gdiplus::GpGraphics;

}  // namespace

struct LayeredSurface::Parts {
  HDC memory_dc = nullptr;
  HBITMAP section = nullptr;
  HGDIOBJ previous = nullptr;
  void* bits = nullptr;
  Gdiplus::GpBitmap* bitmap = nullptr;
  GpGraphics* graphics = nullptr;
};

LayeredSurface::LayeredSurface(std::int32_t width, std::int32_t height)
    : parts_(std::make_unique<Parts>()), width_(std::max(width, 1)), height_(std::max(height, 1)) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;  // top-down rows, as GDI+ writes them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  parts_->memory_dc = CreateCompatibleDC(nullptr);
  if (parts_->memory_dc == nullptr) return;
  parts_->section = CreateDIBSection(parts_->memory_dc, &info, DIB_RGB_COLORS, &parts_->bits, nullptr, 0);
  if (parts_->section == nullptr || parts_->bits == nullptr) return;
  parts_->previous = SelectObject(parts_->memory_dc, parts_->section);
  gp::GdipCreateBitmapFromScan0(width_, height_, width_ * 4, PixelFormat32bppPARGB,
                                static_cast<BYTE*>(parts_->bits), &parts_->bitmap);
  if (parts_->bitmap == nullptr) return;
  gp::GdipGetImageGraphicsContext(parts_->bitmap, &parts_->graphics);
  if (parts_->graphics == nullptr) return;
  gp::GdipSetSmoothingMode(parts_->graphics, Gdiplus::SmoothingModeAntiAlias);
  gp::GdipSetTextRenderingHint(parts_->graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
  gp::GdipSetInterpolationMode(parts_->graphics, Gdiplus::InterpolationModeHighQualityBicubic);
}

LayeredSurface::~LayeredSurface() {
  if (parts_->graphics != nullptr) gp::GdipDeleteGraphics(parts_->graphics);
  if (parts_->bitmap != nullptr) gp::GdipDisposeImage(parts_->bitmap);
  if (parts_->previous != nullptr) SelectObject(parts_->memory_dc, parts_->previous);
  if (parts_->section != nullptr) DeleteObject(parts_->section);
  if (parts_->memory_dc != nullptr) DeleteDC(parts_->memory_dc);
}

bool LayeredSurface::valid() const { return parts_->graphics != nullptr; }

GdipGraphics LayeredSurface::graphics() const { return parts_->graphics; }

Argb LayeredSurface::pixel(std::int32_t x, std::int32_t y) const {
  if (!valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  gp::GdipFlush(parts_->graphics, Gdiplus::FlushIntentionSync);
  return static_cast<const Argb*>(parts_->bits)[static_cast<std::size_t>(y) * width_ + x];
}

std::vector<Argb> LayeredSurface::pixels() const {
  if (!valid()) return {};
  gp::GdipFlush(parts_->graphics, Gdiplus::FlushIntentionSync);
  const auto* bits = static_cast<const Argb*>(parts_->bits);
  return {bits, bits + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)};
}

bool LayeredSurface::copy_from(const LayeredSurface& other) {
  if (!valid() || !other.valid() || other.width_ != width_ || other.height_ != height_) return false;
  gp::GdipFlush(other.parts_->graphics, Gdiplus::FlushIntentionSync);
  gp::GdipFlush(parts_->graphics, Gdiplus::FlushIntentionSync);
  std::memcpy(parts_->bits, other.parts_->bits, static_cast<std::size_t>(width_) * height_ * 4);
  return true;
}

void LayeredSurface::clear(Argb colour) {
  if (parts_->graphics != nullptr) gp::GdipGraphicsClear(parts_->graphics, colour);
}

bool LayeredSurface::present(LayeredContext& context, ScreenPoint at, std::uint8_t opacity) {
  if (!valid()) return false;
  gp::GdipFlush(parts_->graphics, Gdiplus::FlushIntentionSync);
  const HDC screen = GetDC(nullptr);
  POINT destination{at.x, at.y};
  SIZE size{width_, height_};
  POINT source{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA};
  const bool done = UpdateLayeredWindow(static_cast<HWND>(context.hwnd), screen, &destination, &size,
                                        parts_->memory_dc, &source, 0, &blend, ULW_ALPHA) != 0;
  ReleaseDC(nullptr, screen);
  if (done) context.position = at;
  return done;
}

void show_layered(LayeredContext& context) {
  const auto window = static_cast<HWND>(context.hwnd);
  if (!context.shown) ShowWindow(window, SW_SHOWNOACTIVATE);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  context.shown = true;
}

void hide_layered(LayeredContext& context) {
  if (context.shown) ShowWindow(static_cast<HWND>(context.hwnd), SW_HIDE);
  context.shown = false;
}

ScreenRect primary_work_area() {
  RECT area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return {area.left, area.top, area.right, area.bottom};
}

void gdip_fill_rect(GdipGraphics graphics, float x, float y, float width, float height, Argb colour) {
  if (graphics == nullptr) return;
  Gdiplus::GpSolidFill* brush = nullptr;
  gp::GdipCreateSolidFill(colour, &brush);
  gp::GdipFillRectangle(static_cast<GpGraphics*>(graphics), brush, x, y, width, height);
  if (brush != nullptr) gp::GdipDeleteBrush(brush);
}

void gdip_fill_rounded_rect(GdipGraphics graphics, float x, float y, float width, float height, float radius,
                            Argb colour) {
  if (graphics == nullptr) return;
  radius = std::clamp(radius, 0.0F, std::min(width, height) / 2);
  if (radius <= 0) {
    gdip_fill_rect(graphics, x, y, width, height, colour);
    return;
  }
  const float d = radius * 2;
  Gdiplus::GpPath* path = nullptr;
  gp::GdipCreatePath(Gdiplus::FillModeWinding, &path);
  if (path == nullptr) return;
  gp::GdipAddPathArc(path, x, y, d, d, 180, 90);
  gp::GdipAddPathArc(path, x + width - d, y, d, d, 270, 90);
  gp::GdipAddPathArc(path, x + width - d, y + height - d, d, d, 0, 90);
  gp::GdipAddPathArc(path, x, y + height - d, d, d, 90, 90);
  gp::GdipClosePathFigure(path);
  Gdiplus::GpSolidFill* brush = nullptr;
  gp::GdipCreateSolidFill(colour, &brush);
  gp::GdipFillPath(static_cast<GpGraphics*>(graphics), brush, path);
  if (brush != nullptr) gp::GdipDeleteBrush(brush);
  gp::GdipDeletePath(path);
}

}  // namespace vq::core
