/*
 * Turns lines of recognised text into votes for a map and prepares the pictures those lines are
 * read from. For a picture, frame_cut chooses the region and size limit, and downscale_frame
 * copies and shrinks it. For text, each line is normalised, scored against the table of known keys
 * and added to the points of its label. MapVotes keeps the points between calls, so one object
 * must serve a whole run.
 */
#include "matches/map_text.h"

#include <algorithm>
#include <numeric>

#include "base/unicode.h"
#include "base/utf8.h"
#include "matches/ocr_map_table.h"

namespace vq::matches {
namespace {

constexpr std::size_t kMostWords = 6;
constexpr std::size_t kLeastChars = 4;
constexpr std::size_t kMostWordsForNear = 3;
constexpr std::size_t kLeastNearKeyChars = 5;
constexpr std::size_t kLeastContainedKeyChars = 6;
constexpr std::uint32_t kCropWidthPercent = 55;
constexpr std::uint32_t kCropHeightPercent = 40;
constexpr std::uint64_t kWholeFrameEvery = 3;

struct Folding {
  std::u32string_view from;
  char to;
};

constexpr Folding kFoldings[] = {
    {U"ÀÁÄàáä", 'A'}, {U"ÈÉËèéë", 'E'}, {U"ÌÍÏìíï", 'I'}, {U"Ññ", 'N'}, {U"ÒÓÖòóö", 'O'}, {U"ÙÚÜùúü", 'U'},
};

// Yields plain ASCII only, so later sizes and distances in bytes are also counts of characters.
// Punctuation and letters without a folding are dropped.
std::optional<char> normalised_char(char32_t c) {
  if (c >= U'a' && c <= U'z') return static_cast<char>(c - U'a' + U'A');
  if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return static_cast<char>(c);
  for (const Folding& folding : kFoldings) {
    if (folding.from.find(c) != std::u32string_view::npos) return folding.to;
  }
  return std::nullopt;
}

}  // namespace

// Words are counted on the raw line, before characters are dropped: "Río - 21" has three words,
// the dash included, and becomes "RIO21". Lines of more than six words or fewer than four kept
// characters give nothing.
std::optional<NormalisedLine> normalise_map_text(std::string_view line) {
  NormalisedLine result;
  bool in_word = false;
  for (const char32_t c : base::decode_utf8(line)) {
    const bool space = base::is_white_space(c);
    if (!space && !in_word) ++result.words;
    in_word = !space;
    if (const std::optional<char> kept = normalised_char(c)) result.text.push_back(*kept);
  }
  if (result.words == 0 || result.words > kMostWords || result.text.size() < kLeastChars) return std::nullopt;
  return result;
}

// Levenshtein distance in a single row: before step j, row[i] is the distance from the first i
// characters of a to the first j - 1 of b. "NUKE" to "NUKA" gives 1.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(a.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t j = 1; j <= b.size(); ++j) {
    std::size_t diagonal = row[0];
    row[0] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      // Saved before the overwrite, because the next column needs the old value as its diagonal.
      const std::size_t above = row[i];
      row[i] = std::min({row[i] + 1, row[i - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[a.size()];
}

std::optional<LineScore> score_map_line(std::string_view line) {
  const std::optional<NormalisedLine> normalised = normalise_map_text(line);
  if (!normalised) return std::nullopt;
  const std::string& text = normalised->text;
  // The whole table is searched for an exact key first, so a near or contained match with an
  // earlier entry cannot take the two points away.
  for (const OcrMapEntry& entry : ocr_map_table()) {
    if (entry.key == text) return LineScore{entry.label, 2};
  }
  if (normalised->words <= kMostWordsForNear) {
    const OcrMapEntry* nearest = nullptr;
    std::size_t nearest_distance = 0;
    for (const OcrMapEntry& entry : ocr_map_table()) {
      const std::size_t distance = edit_distance(text, entry.key);
      // The strict comparison leaves a tie with the earlier table entry.
      if (!nearest || distance < nearest_distance) {
        nearest = &entry;
        nearest_distance = distance;
      }
    }
    // Allows one edit for every four characters of the key: 5 to 7 allow one, 8 allow two. Only
    // the nearest key is tested; if it fails, the line can still score by containment.
    if (4 * nearest_distance <= nearest->key.size() && nearest->key.size() >= kLeastNearKeyChars)
      return LineScore{nearest->label, 1};
  }
  for (const OcrMapEntry& entry : ocr_map_table()) {
    // Finds a name inside a longer line, where the edit distance would be too large. The first
    // such entry in table order wins, and short keys are left out because they turn up inside
    // other words more easily.
    if (entry.key.size() >= kLeastContainedKeyChars && text.find(entry.key) != std::string::npos)
      return LineScore{entry.label, 1};
  }
  return std::nullopt;
}

std::optional<std::string> MapVotes::add(std::span<const std::string> lines) {
  for (const std::string& line : lines) {
    const std::optional<LineScore> score = score_map_line(line);
    if (!score) continue;
    auto found = points_.find(score->label);
    if (found == points_.end()) found = points_.emplace(std::string(score->label), 0).first;
    found->second += score->points;
    // Returns at once, so the lines after the confirming one are not counted. Points are never
    // taken away, and several lines of one frame may each add to the same label.
    if (found->second >= kConfirmingPoints) return found->first;
  }
  return std::nullopt;
}

// Takes the top left width by height part of a picture with four bytes per pixel. The stride is in
// pixels, not bytes, and must be at least the width.
Picture downscale_frame(std::span<const std::uint8_t> pixels, std::uint32_t stride, std::uint32_t width,
                        std::uint32_t height, std::uint32_t limit) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(std::size_t{width} * height * 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::size_t from = std::size_t{y} * stride * 4;
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(from), std::size_t{width} * 4,
                picture.pixels.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * width * 4));
  }
  // Halves both sides until both fit: 1920x1080 with a limit of 1600 becomes 960x540. An odd last
  // row or column is dropped, which keeps the 2x + 1 and 2y + 1 reads inside the picture.
  while (picture.width > limit || picture.height > limit) {
    const std::uint32_t w = picture.width / 2;
    const std::uint32_t h = picture.height / 2;
    std::vector<std::uint8_t> halved(std::size_t{w} * h * 4);
    const auto at = [&](std::uint32_t x, std::uint32_t y, std::uint32_t b) {
      return static_cast<unsigned>(picture.pixels[(std::size_t{y} * picture.width + x) * 4 + b]);
    };
    for (std::uint32_t y = 0; y < h; ++y) {
      for (std::uint32_t x = 0; x < w; ++x) {
        for (std::uint32_t b = 0; b < 4; ++b) {
          const unsigned sum = at(2 * x, 2 * y, b) + at(2 * x + 1, 2 * y, b) + at(2 * x, 2 * y + 1, b) +
                               at(2 * x + 1, 2 * y + 1, b);
          // The sum of four bytes is at most 1020, so the shifted average fits a byte; fractions
          // are cut off.
          halved[(std::size_t{y} * w + x) * 4 + b] = static_cast<std::uint8_t>(sum >> 2);
        }
      }
    }
    picture.pixels = std::move(halved);
    picture.width = w;
    picture.height = h;
  }
  return picture;
}

// Numbers 3, 6, 9 and so on give the whole frame, the others the top left part: 1920x1080 is cut
// to 1056x432. The products are taken in 64 bits so that they cannot overflow.
FrameCut frame_cut(std::uint64_t frame_number, std::uint32_t width, std::uint32_t height,
                   std::uint32_t crop_limit, std::uint32_t full_limit) {
  if (frame_number % kWholeFrameEvery == 0) return {width, height, full_limit};
  return {static_cast<std::uint32_t>(std::uint64_t{width} * kCropWidthPercent / 100),
          static_cast<std::uint32_t>(std::uint64_t{height} * kCropHeightPercent / 100), crop_limit};
}

}  // namespace vq::matches
