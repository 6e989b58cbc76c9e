// Every regular expression of the ratings is compiled here, once, on first use.
#include "ratings/model_scores.h"

#include <array>
#include <limits>
#include <vector>

#include "base/pattern.h"
#include "base/unicode.h"
#include "base/utf8.h"

namespace vq::ratings {
namespace {

struct ScoreKey {
  std::string_view pattern;
  double score;
  std::optional<double> low_vram_score = std::nullopt;
};

// The compiled form of a ScoreKey, with the table's prefix already in front of the pattern.
struct ScoreRow {
  base::Pattern pattern;
  double score;
  std::optional<double> low_vram_score;
};

// Put before each key of its table, so that a model number counts only after the family name. This
// keeps an Intel i5-9600 away from the Ryzen row for 9600.
constexpr std::string_view kRyzenPrefix = "ryzen.*";
constexpr std::string_view kIntelPrefix = "(core|intel).*";

// The first matching row wins, so longer names stand before those they contain: 9950x3d2, 9950x3d,
// 9950x. The word boundary after 5600 lets a 5600g pass on to its own row further down, worth 40
// instead of 46.
constexpr std::array<ScoreKey, 48> kRyzenKeys{{
    {"9850x3d", 100}, {"9950x3d2", 97}, {"9800x3d", 97}, {"9950x3d", 97}, {"9900x3d", 90}, {"7950x3d", 86},
    {"7800x3d", 84},  {"7700x3d", 81},  {"7600x3d", 80}, {"7900x3d", 80}, {"5800x3d", 63}, {"5700x3d", 59},
    {"5600x3d", 58},  {"9950x", 76},    {"9900x", 75},   {"9700x", 74},   {"9600x", 69},   {"9600\\b", 67},
    {"7950x", 72},    {"7900x", 70},    {"7900\\b", 68}, {"7700x", 68},   {"7700\\b", 66}, {"7600x", 66},
    {"7600\\b", 64},  {"8700g", 52},    {"8600g", 50},   {"8500g", 45},   {"5950x", 51},   {"5900x", 50},
    {"5800x", 48},    {"5700x", 47},    {"5600x", 47},   {"5600\\b", 46}, {"5500\\b", 38}, {"5700g", 42},
    {"5600g", 40},    {"3950x", 41},    {"3900x", 40},   {"3800x", 39},   {"3700x", 39},   {"3600x", 37},
    {"3600\\b", 36},  {"3300x", 33},    {"2700x", 31},   {"2600x?", 29},  {"1800x", 26},   {"1600x?", 24},
}};

// Suffixed models come before the bare number, which then takes the remaining variants: 14900ks
// gives 76, 14900k gives 74, and a 14900f falls to the 14900 row with 70.
constexpr std::array<ScoreKey, 51> kIntelKeys{{
    {"290k\\s*plus", 78},
    {"270k\\s*plus", 76},
    {"250k\\s*plus", 70},
    {"285k", 72},
    {"265k", 70},
    {"245k", 64},
    {"ultra\\s*\\d\\s*225", 55},
    {"14900ks", 76},
    {"14900k", 74},
    {"14900", 70},
    {"14700k", 72},
    {"14700", 68},
    {"14600k", 65},
    {"14600", 62},
    {"14400", 55},
    {"14100", 45},
    {"13900ks", 75},
    {"13900k", 72},
    {"13900", 68},
    {"13700k", 69},
    {"13700", 66},
    {"13600k", 64},
    {"13600", 61},
    {"13400", 54},
    {"13100", 44},
    {"12900ks", 65},
    {"12900k", 63},
    {"12900", 60},
    {"12700k", 60},
    {"12700", 58},
    {"12600k", 57},
    {"12600", 54},
    {"12400", 52},
    {"12100", 45},
    {"11900k", 48},
    {"11700k", 46},
    {"11600k", 44},
    {"11400", 42},
    {"10900k", 46},
    {"10850k", 45},
    {"10700k", 43},
    {"10600k", 40},
    {"10400", 37},
    {"10100", 30},
    {"9900k", 40},
    {"9700k", 38},
    {"9600k", 33},
    {"9400", 30},
    {"8700k", 34},
    {"8600k", 30},
    {"8400", 28},
}};

// Ti, Super and XT rows precede the plain model, or the rtx 5070 row would claim a 5070 Ti and
// give 57.6 instead of 69.8. The blanks in the patterns are optional, so rtx5070ti matches too. A
// third number is the score for little video memory.
constexpr std::array<ScoreKey, 73> kCardRows{{
    {"rtx\\s*5090", 100},
    {"rtx\\s*5080", 76.7},
    {"rtx\\s*5070\\s*ti", 69.8},
    {"rtx\\s*5070", 57.6},
    {"rtx\\s*5060\\s*ti", 43.9, 41.0},
    {"rtx\\s*5060", 35.8},
    {"rtx\\s*5050", 27.1},
    {"rtx\\s*4090", 85.7},
    {"rtx\\s*4080\\s*super", 70.9},
    {"rtx\\s*4080", 70.3},
    {"rtx\\s*4070\\s*ti\\s*super", 62.1},
    {"rtx\\s*4070\\s*ti", 58.6},
    {"rtx\\s*4070\\s*super", 54.5},
    {"rtx\\s*4070", 46.5},
    {"rtx\\s*4060\\s*ti", 36.2, 35.2},
    {"rtx\\s*4060", 28.4},
    {"rtx\\s*3090\\s*ti", 59.7},
    {"rtx\\s*3090", 54.7},
    {"rtx\\s*3080\\s*ti", 53.3},
    {"rtx\\s*3080", 49},
    {"rtx\\s*3070\\s*ti", 40},
    {"rtx\\s*3070", 34.8},
    {"rtx\\s*3060\\s*ti", 30.5},
    {"rtx\\s*3060", 25},
    {"rtx\\s*3050", 17.8},
    {"rtx\\s*2080\\s*ti", 34},
    {"rtx\\s*2080\\s*super", 30},
    {"rtx\\s*2080", 28},
    {"rtx\\s*2070\\s*super", 26},
    {"rtx\\s*2070", 23},
    {"rtx\\s*2060\\s*super", 21},
    {"rtx\\s*2060", 18},
    {"gtx\\s*1660\\s*(super|ti)", 13},
    {"gtx\\s*1660", 12},
    {"gtx\\s*1650\\s*super", 10},
    {"gtx\\s*1650", 8},
    {"gtx\\s*1080\\s*ti", 24},
    {"gtx\\s*1080", 19},
    {"gtx\\s*1070\\s*ti", 17},
    {"gtx\\s*1070", 15},
    {"gtx\\s*1060", 11},
    {"rx\\s*9070\\s*xt", 69.7},
    {"rx\\s*9070\\s*gre", 51.8},
    {"rx\\s*9070", 62.1},
    {"rx\\s*9060\\s*xt", 40.2, 37.3},
    {"rx\\s*7900\\s*xtx", 73.1},
    {"rx\\s*7900\\s*xt", 64.6},
    {"rx\\s*7900\\s*gre", 56},
    {"rx\\s*7800\\s*xt", 50.7},
    {"rx\\s*7700\\s*xt", 43.4},
    {"rx\\s*7600\\s*xt", 30},
    {"rx\\s*7600", 27.2},
    {"rx\\s*6950\\s*xt", 53.5},
    {"rx\\s*6900\\s*xt", 50.2},
    {"rx\\s*6800\\s*xt", 47.6},
    {"rx\\s*6800", 41},
    {"rx\\s*6750\\s*xt", 34.4},
    {"rx\\s*6700\\s*xt", 32.5},
    {"rx\\s*6700", 30},
    {"rx\\s*6650\\s*xt", 26},
    {"rx\\s*6600\\s*xt", 25},
    {"rx\\s*6600", 22},
    {"rx\\s*6500\\s*xt", 10},
    {"rx\\s*5700\\s*xt", 24},
    {"rx\\s*5700", 21},
    {"rx\\s*5600\\s*xt", 18},
    {"rx\\s*5500\\s*xt", 11},
    {"arc.*b580", 30.3},
    {"arc.*b570", 26.5},
    {"arc.*a770", 26},
    {"arc.*a750", 24},
    {"arc.*a580", 20},
    {"arc.*a380", 9},
}};

// Below this much video memory a card with two scores gets the lower one.
constexpr double kFullScoreVramGb = 12.0;
// Applies to processors and cards alike: a laptop RTX 4090 gets 85.7 * 0.7, about 60.
constexpr double kLaptopFactor = 0.7;
constexpr std::array<std::string_view, 3> kBrandWords{"geforce", "radeon", "nvidia"};

// Prefix and key are joined without a group around the key, so alternatives inside a key need
// their own parentheses, as in (super|ti). Otherwise the second alternative would match without
// the prefix.
ScoreRow compile_row(std::string_view prefix, const ScoreKey& key) {
  std::string text{prefix};
  text += key.pattern;
  return {base::Pattern(text), key.score, key.low_vram_score};
}

template <std::size_t N>
void append_rows(std::vector<ScoreRow>& rows, std::string_view prefix, const std::array<ScoreKey, N>& keys) {
  for (const ScoreKey& key : keys) rows.push_back(compile_row(prefix, key));
}

// Compiled on the first call and kept until the program ends, so the returned reference stays
// valid. C++ makes the initialisation of a local static thread-safe.
const std::vector<ScoreRow>& cpu_rows() {
  static const std::vector<ScoreRow> rows = [] {
    std::vector<ScoreRow> built;
    built.reserve(kRyzenKeys.size() + kIntelKeys.size());
    append_rows(built, kRyzenPrefix, kRyzenKeys);
    append_rows(built, kIntelPrefix, kIntelKeys);
    return built;
  }();
  return rows;
}

const std::vector<ScoreRow>& gpu_rows() {
  static const std::vector<ScoreRow> rows = [] {
    std::vector<ScoreRow> built;
    built.reserve(kCardRows.size());
    append_rows(built, "", kCardRows);
    return built;
  }();
  return rows;
}

const std::vector<ScoreRow>& rows_of(ScoreTable table) {
  return table == ScoreTable::cpu ? cpu_rows() : gpu_rows();
}

const base::Pattern& trademark_pattern() {
  static const base::Pattern pattern{R"(\((r|tm)\)|®|™)"};
  return pattern;
}
// Catches mobile processors by their suffix, such as 7945hx or 155h. The suffix must follow the
// digits directly and end the word, so 9800x3d is not caught.
const base::Pattern& laptop_model_pattern() {
  static const base::Pattern pattern{R"(\d{3,5}(hx|hs|h|u)\b)"};
  return pattern;
}
const base::Pattern& amd_rx_pattern() {
  static const base::Pattern pattern{R"(\brx\s*\d)"};
  return pattern;
}
// The first digit of the first four-digit group that starts a word: the Ryzen generation.
const base::Pattern& cpu_generation_pattern() {
  static const base::Pattern pattern{R"(\b(\d)\d{3})"};
  return pattern;
}
// Model numbers 12000 to 14999, such as the 14700 in i7-14700k.
const base::Pattern& intel_1700_pattern() {
  static const base::Pattern pattern{R"(1[2-4]\d{3})"};
  return pattern;
}

bool found_in(std::string_view text, const base::Pattern& pattern) { return pattern.found_in(text); }

// The search resumes at the place of the cut, since the text behind it has moved there. The word
// must not be empty, or the loop would not end.
void erase_all(std::string& text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
    text.erase(at, word.size());
  }
}

// A blank is written only once another character follows it, which trims both ends and shrinks
// each run of white space to one space.
std::string join_words(std::string_view text) {
  std::u32string joined;
  bool pending_blank = false;
  for (const char32_t c : base::decode_utf8(text)) {
    if (base::is_white_space(c)) {
      pending_blank = !joined.empty();
      continue;
    }
    if (pending_blank) joined.push_back(U' ');
    pending_blank = false;
    joined.push_back(c);
  }
  return base::encode_utf8(joined);
}

bool is_laptop_name(std::string_view normalised) {
  return normalised.find("laptop") != std::string_view::npos ||
         normalised.find("mobile") != std::string_view::npos || found_in(normalised, laptop_model_pattern());
}

double row_score(const ScoreRow& row, VramSize vram) {
  // Unknown memory counts as little, and the negated comparison treats NaN the same way. An RTX
  // 5060 Ti gets 41.0 with 8 GB and 43.9 with 16 GB; rows without a second score ignore the
  // amount.
  const bool little_vram = !vram.known || !(vram.gb >= kFullScoreVramGb);
  return row.low_vram_score && little_vram ? *row.low_vram_score : row.score;
}

constexpr std::string_view kMoveToAm5 =
    "pasar a la plataforma AM5 con un Ryzen 7 9800X3D / 9850X3D (lo más rápido para VQ)";

struct PlatformAdvice {
  std::string_view platform;
  double move_from_score;  // at this score the board has nothing faster to offer
  std::string_view same_socket_advice;
};

// The bounds are tied to the score tables above and have to move with them: 72 is the score of the
// 14700k and 76 that of the 270k plus. On AM4 a 5950x at 51 is pointed to a 5800X3D, while a
// 5700x3d at 59 is told to change platform. Infinity for AM5 means that its same-socket advice
// always applies.
constexpr std::array kPlatformAdvice{
    PlatformAdvice{
        "AM4", 58,
        "un Ryzen 7 5800X3D o 5700X3D (mismo socket AM4, la mejora más barata), o pasar a AM5 con un X3D"},
    PlatformAdvice{"AM5", std::numeric_limits<double>::infinity(),
                   "un Ryzen 7 9800X3D / 9850X3D (mismo socket AM5, solo cambias el CPU)"},
    PlatformAdvice{"LGA1700", 72,
                   "un Core i7-14700K / i9-14900K en tu misma placa, o pasar a AM5 con un Ryzen X3D (lo más "
                   "rápido en VQ)"},
    PlatformAdvice{"LGA1851", 76, "un Core Ultra 7 270K Plus en tu misma placa, o un Ryzen X3D en AM5"},
};

constexpr std::string_view kGeneralAdvice = "un CPU con más rendimiento por núcleo (idealmente un Ryzen X3D)";

}  // namespace

// Lower-casing comes first because the brand words are written in lower case, and blanks are
// joined last because the removals leave gaps: "NVIDIA GeForce RTX(TM) 4070" becomes "rtx 4070".
std::string normalised_model_name(std::string_view name) {
  std::string text = trademark_pattern().replace_all(base::to_lower_utf8(name), "");
  for (const std::string_view word : kBrandWords) erase_all(text, word);
  return join_words(text);
}

std::optional<double> model_score(ScoreTable table, std::string_view name, VramSize vram) {
  const std::string normalised = normalised_model_name(name);
  // The first hit in table order decides, and a model without a row gives nothing. The laptop
  // factor comes on top: an i9-14900HX matches the 14900 row and gets 70 * 0.7 = 49.
  for (const ScoreRow& row : rows_of(table)) {
    if (!found_in(normalised, row.pattern)) continue;
    const double score = row_score(row, vram);
    return is_laptop_name(normalised) ? score * kLaptopFactor : score;
  }
  return std::nullopt;
}

std::optional<std::string> cpu_platform(std::string_view cpu_name) {
  const std::string lower = base::to_lower_utf8(cpu_name);
  if (lower.find("ryzen") != std::string::npos) {
    // In "ryzen 7 5800x3d" the lone 7 does not start a four-digit group, so the 5 of 5800 is read
    // and the answer is AM4; 9800x3d gives AM5. A Ryzen name without such a number also counts as
    // AM4.
    if (const auto match = cpu_generation_pattern().search(lower)) {
      const char generation = (*match)[1]->front();
      if (generation >= '7' && generation <= '9') return "AM5";
    }
    return "AM4";
  }
  if (lower.find("ultra") != std::string::npos) return "LGA1851";
  if (found_in(lower, intel_1700_pattern())) return "LGA1700";
  return std::nullopt;
}

// A platform that is absent or has no entry gets the general sentence, whatever the score.
std::string cpu_upgrade_advice(const std::optional<std::string>& platform, double score) {
  if (!platform) return std::string{kGeneralAdvice};
  for (const PlatformAdvice& advice : kPlatformAdvice) {
    if (advice.platform != *platform) continue;
    return std::string{score >= advice.move_from_score ? kMoveToAm5 : advice.same_socket_advice};
  }
  return std::string{kGeneralAdvice};
}

std::string card_upscaler(std::string_view gpu_name) {
  // Works on the lower-cased name and not on the normalised one, which has lost the word radeon. A
  // name that shows neither a Radeon nor an Arc card gets DLSS.
  const std::string lower = base::to_lower_utf8(gpu_name);
  if (lower.find("radeon") != std::string::npos || found_in(lower, amd_rx_pattern())) return "FSR";
  if (lower.find("arc") != std::string::npos) return "XeSS";
  return "DLSS";
}

std::size_t score_table_size(ScoreTable table) { return rows_of(table).size(); }

}  // namespace vq::ratings
