/*
 * Converts painted pixels to straight RGBA and packs a frame behind its fixed header for the page
 * that fetches it.
 */
#include "overlay/frame_bytes.h"

namespace vq::overlay {
namespace {

void put_u32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Undoes the alpha multiplication, rounding to nearest: channel 64 at alpha 128 gives 128. A
// channel above its alpha would pass 255 and is capped, and alpha 0 returns early to avoid
// dividing by zero.
std::uint8_t unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
  if (alpha == 0) return 0;
  const std::uint32_t straight = (channel * 255 + alpha / 2) / alpha;
  return static_cast<std::uint8_t>(straight > 255 ? 255 : straight);
}

}  // namespace

std::string frame_bytes(const OverlayFrame& frame, std::uint32_t have) {
  // Sequences are compared for equality, not order, so a caller holding a higher number still gets
  // the frame.
  if (frame.sequence == 0 || frame.sequence == have) return {};
  std::string out;
  out.reserve(kFrameHeaderBytes + frame.rgba.size());
  put_u32(out, frame.sequence);
  put_u32(out, frame.width);
  put_u32(out, frame.height);
  put_u32(out, 0);
  out.append(reinterpret_cast<const char*>(frame.rgba.data()), frame.rgba.size());
  return out;
}

// Each pixel is read as one 32-bit value with alpha on top: 0x80402010 becomes the bytes 128, 64,
// 32, 128.
std::vector<std::uint8_t> straight_rgba_from_premultiplied_bgra(const std::uint32_t* pixels,
                                                                std::size_t count) {
  std::vector<std::uint8_t> rgba(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t argb = pixels[i];
    const std::uint32_t alpha = argb >> 24;
    rgba[i * 4 + 0] = unpremultiply((argb >> 16) & 0xFF, alpha);
    rgba[i * 4 + 1] = unpremultiply((argb >> 8) & 0xFF, alpha);
    rgba[i * 4 + 2] = unpremultiply(argb & 0xFF, alpha);
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(alpha);
  }
  return rgba;
}

}  // namespace vq::overlay
