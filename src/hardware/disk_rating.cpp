/*
 * Turns a measured read speed, or failing that the declared bus and media type, into a score and a
 * note. A measurement wins because it shows what the drive really delivers.
 */
#include "hardware/disk_rating.h"

#include <array>
#include <string_view>

#include "base/json_lookup.h"
#include "base/rounding.h"
#include "base/unicode.h"

namespace vq::hardware {
namespace {

struct SpeedBand {
  double from_mib_s;
  double score;
  std::string_view note;
};

// Must stay in descending order, as the first band reached wins: 3500 MiB/s misses 5000 and takes
// 9.3.
constexpr std::array kSpeedBands{
    SpeedBand{5000, 10, "NVMe muy rápido"},
    SpeedBand{3000, 9.3, "NVMe rápido"},
    SpeedBand{1500, 8.5, "NVMe rápido"},
    SpeedBand{450, 7, "SSD SATA"},
};
constexpr SpeedBand kSlowDisk{0, 3, "Lento: texturas tardías y tirones al cargar"};

std::string upper_text(const base::Json& object, std::string_view key) {
  std::string text(base::json_text(base::json_member(object, key)).value_or(""));
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

DiskRating rated(double score, std::string_view note) {
  return {base::json_number(base::round_half_away(score * 10) / 10), std::string(note)};
}

}  // namespace

DiskRating disk_rating(const base::Json& disk, const base::Json& result) {
  const auto seq_read = base::json_double(base::json_member(result, "seq_read"));
  // A missing or zero speed counts as untested and falls through to the declared type.
  if (seq_read && *seq_read != 0) {
    for (const SpeedBand& band : kSpeedBands) {
      if (*seq_read >= band.from_mib_s) return rated(band.score, band.note);
    }
    return rated(kSlowDisk.score, kSlowDisk.note);
  }
  // Checked before the media type, because an NVMe drive may also declare itself an SSD and would
  // get 7.
  if (upper_text(disk, "bus") == "NVME") return rated(9, "NVMe");
  const std::string media = upper_text(disk, "media");
  if (media == "SSD") return rated(7, "SSD SATA");
  if (media == "HDD") return rated(3, "Disco mecánico: tirones y texturas tardías en VQ");
  return {nullptr, {}};
}

}  // namespace vq::hardware
