// Reading a map name out of the lines the screen's text recognition returns: the lines are
// normalised to capital letters and digits and scored against the OCR map table, and a picture is
// cut and halved to the size the recogniser takes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vq::matches {

// Points a label needs before a run names it.
inline constexpr std::uint32_t kConfirmingPoints = 2;

// The line as capital ASCII letters and digits, accents dropped from the Spanish vowels and Ñ;
// nothing for a line of no words, of more than 6 words, or shorter than 4 characters once normalised.
struct NormalisedLine {
  std::string text;
  std::size_t words = 0;
};
std::optional<NormalisedLine> normalise_map_text(std::string_view line);

// Levenshtein distance of two byte strings.
std::size_t edit_distance(std::string_view a, std::string_view b);

struct LineScore {
  std::string_view label;
  std::uint32_t points = 0;
};

// What one recognised line gives: 2 points for an exact name, 1 for a near one (short lines only)
// or for a name contained in it; nothing otherwise.
std::optional<LineScore> score_map_line(std::string_view line);

// Points per label over one run's lines and frames.
class MapVotes {
 public:
  // Adds the lines in order; the first label to reach 2 points, when one does.
  std::optional<std::string> add(std::span<const std::string> lines);

 private:
  std::map<std::string, std::uint32_t, std::less<>> points_;
};

// A picture of 4-byte pixels.
struct Picture {
  std::vector<std::uint8_t> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The top-left width × height pixels of a picture whose rows are `stride` pixels apart, packed, then
// halved (each pixel byte the mean of a 2 × 2 block) while a side is above `limit`.
Picture downscale_frame(std::span<const std::uint8_t> pixels, std::uint32_t stride, std::uint32_t width,
                        std::uint32_t height, std::uint32_t limit);

// The part of the n-th frame read (from 1) that is recognised: every third frame whole, the others
// their top-left 55 % × 40 %, where the map name is shown.
struct FrameCut {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t limit = 0;
};
FrameCut frame_cut(std::uint64_t frame_number, std::uint32_t width, std::uint32_t height,
                   std::uint32_t crop_limit, std::uint32_t full_limit);

}  // namespace vq::matches
