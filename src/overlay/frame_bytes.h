// The overlay's latest painted picture as the streaming page fetches it: four little-endian u32
// (sequence, width, height, 0), then the pixels as straight RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vq::overlay {

struct OverlayFrame {
  std::uint32_t sequence = 0;  // 0: nothing painted yet
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // width × height × 4, straight alpha
};

inline constexpr std::size_t kFrameHeaderBytes = 16;

// The header and the pixels; empty when nothing was painted or the caller already has this sequence.
std::string frame_bytes(const OverlayFrame& frame, std::uint32_t have);

// Premultiplied BGRA rows, as GDI keeps them, to straight RGBA.
std::vector<std::uint8_t> straight_rgba_from_premultiplied_bgra(const std::uint32_t* pixels,
                                                                std::size_t count);

}  // namespace vq::overlay
