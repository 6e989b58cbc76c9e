/*
 * Walks the raw EDID bytes into a JSON summary. The 128-byte base block supplies the refresh range
 * and the name; each extension block present is then searched for CTA data blocks, which supply
 * HDR, FreeSync and HDMI Forum details. All steps write into the same object, so a field found
 * twice keeps its later value.
 */
#include "hardware/edid_summary.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/utf8.h"

namespace vq::hardware {
namespace {

constexpr std::size_t kBlockSize = 128;
constexpr std::array<std::size_t, 4> kDescriptorOffsets{54, 72, 90, 108};
constexpr std::size_t kDescriptorSize = 18;
constexpr std::uint8_t kRangeLimitsTag = 0xFD;
constexpr std::uint8_t kMonitorNameTag = 0xFC;
constexpr std::size_t kExtensionCountByte = 126;
constexpr std::uint8_t kCtaExtensionTag = 0x02;
constexpr std::size_t kCtaDataBlocksStart = 4;
constexpr std::uint8_t kVendorSpecificBlock = 3;
constexpr std::uint8_t kExtendedBlock = 7;
constexpr std::uint8_t kHdrStaticMetadata = 6;
constexpr std::uint32_t kAmdOui = 0x00001A;
constexpr std::uint32_t kHdmiForumOui = 0xC45DD8;

bool is_name_space(char32_t c) {
  if ((c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20)) return true;
  if (c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A)) return true;
  return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The text takes bytes 5 to 17, at most 13 characters, and ends early at a line feed. Bytes from
// 0x80 up become U+FFFD, so the output stays valid UTF-8.
std::string monitor_name(std::span<const std::uint8_t> descriptor) {
  std::u32string text;
  for (std::size_t i = 5; i < kDescriptorSize && descriptor[i] != 0x0A; ++i) {
    text.push_back(descriptor[i] < 0x80 ? char32_t{descriptor[i]} : char32_t{0xFFFD});
  }
  auto first = std::find_if_not(text.begin(), text.end(), is_name_space);
  auto last = std::find_if_not(text.rbegin(), text.rend(), is_name_space).base();
  std::string out;
  // For a name of only spaces, first is the end and last the beginning; comparing with < makes the
  // result empty, where != would run past the end.
  for (auto it = first; it < last; ++it) base::append_utf8(out, *it);
  return out;
}

void read_descriptors(std::span<const std::uint8_t> base_block, base::Json& summary) {
  for (const std::size_t offset : kDescriptorOffsets) {
    const auto descriptor = base_block.subspan(offset, kDescriptorSize);
    // Three zero bytes mark a display descriptor; otherwise the slot holds a detailed timing,
    // whose bytes must not be taken for a tag.
    if (descriptor[0] != 0 || descriptor[1] != 0 || descriptor[2] != 0) continue;
    if (descriptor[3] == kRangeLimitsTag) {
      const std::uint8_t flags = descriptor[4];
      summary["vmin"] = std::uint64_t{descriptor[5]} + ((flags & 1) ? 255 : 0);
      // One byte stops at 255, so a flag adds 255: byte 105 with flag 2 set means 360 Hz.
      summary["vmax"] = std::uint64_t{descriptor[6]} + ((flags & 2) ? 255 : 0);
    } else if (descriptor[3] == kMonitorNameTag) {
      summary["name"] = monitor_name(descriptor);
    }
  }
}

void read_data_block(std::uint8_t tag, std::span<const std::uint8_t> payload, base::Json& summary) {
  if (tag == kVendorSpecificBlock && payload.size() >= 3) {
    // The identifier is stored lowest byte first: D8 5D C4 gives 0xC45DD8.
    const std::uint32_t oui =
        payload[0] | (std::uint32_t{payload[1]} << 8) | (std::uint32_t{payload[2]} << 16);
    if (oui == kAmdOui && payload.size() >= 7) {
      summary["freesync"] = base::Json::array({std::uint64_t{payload[5]}, std::uint64_t{payload[6]}});
    } else if (oui == kHdmiForumOui) {
      summary["hdmi_vrr"] = true;
    }
  } else if (tag == kExtendedBlock && !payload.empty() && payload[0] == kHdrStaticMetadata) {
    summary["hdr"] = true;
  }
}

void read_cta_block(std::span<const std::uint8_t> block, base::Json& summary) {
  if (block.size() <= 3 || block[0] != kCtaExtensionTag) return;
  // Byte 2 is the offset at which the data blocks end, clamped to the bytes at hand.
  const std::size_t end = std::min<std::size_t>(block[2], block.size());
  if (end < 5) return;
  for (std::size_t at = kCtaDataBlocksStart; at < end;) {
    const std::uint8_t header = block[at];
    // The low five bits are the payload length and the top three the tag: 0x67 is tag 3 with 7
    // bytes.
    const std::size_t length = header & 0x1F;
    const std::size_t payload_start = std::min(at + 1, block.size());
    const std::size_t payload_end = std::min(at + 1 + length, block.size());
    read_data_block(static_cast<std::uint8_t>(header >> 5),
                    block.subspan(payload_start, payload_end - payload_start), summary);
    // The extra one is the header byte, so even an empty block moves the walk forward and the loop
    // ends.
    at += length + 1;
  }
}

}  // namespace

base::Json edid_summary(std::span<const std::uint8_t> edid) {
  base::Json summary = base::Json::object();
  if (edid.size() < kBlockSize) return summary;
  read_descriptors(edid.first(kBlockSize), summary);
  const std::size_t extensions = edid[kExtensionCountByte];
  for (std::size_t k = 0; k < extensions; ++k) {
    const std::size_t start = kBlockSize * (k + 1);
    // The count byte may promise more extensions than the data holds.
    if (start >= edid.size()) break;
    const std::size_t end = std::min(kBlockSize * (k + 2), edid.size());
    read_cta_block(edid.subspan(start, end - start), summary);
  }
  return summary;
}

}  // namespace vq::hardware
