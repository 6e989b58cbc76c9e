/*
 * Builds search structures from a Spanish-to-English table and uses them to translate texts and
 * the strings inside JSON values. A text is looked up in the cache, then as an exact entry, then
 * against whole-text templates and a series of reductions, and the candidate that accounts for the
 * most characters wins. The parts left by a reduction go back through `translate_at` one level
 * deeper, so they get the same treatment until the depth limit. The table stays unchanged after
 * construction, while the cache is shared between threads and is touched only under its mutex.
 */
#include "common/translation.h"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <utility>

#include "base/unicode.h"
#include "base/utf8.h"

namespace vq::common {

namespace {

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

// Fewest literal characters, blanks at the ends not counted, that let an entry be searched for
// inside a longer text; the document's `min_anchor` overrides it.
constexpr std::size_t kDefaultMinAnchor = 7;
// The table builder and the lookup must cut keys to this same length, or templates would sit in
// buckets that are never asked for.
constexpr std::size_t kPrefixKeyLength = 4;
// Bounds the work per text, because each accepted replacement may translate a left part, a right
// part and the placeholder values.
constexpr std::size_t kMaxAnchoredReplacements = 4;
// Placeholder values shorter than this are copied as they are and add nothing to the score.
constexpr std::size_t kShortestTranslatedSpan = 3;
// A text from a request may end in any number of full stops, and each one set aside is one
// more nested translation. Past this many the final full stops are not set aside at all, so the
// text stays as it is (the answer still depends on the text alone, which keeps the cache exact).
constexpr std::size_t kMaxFinalStops = 8;
// Nested translations of parts of parts (anchored pieces inside anchored pieces, spans inside
// spans) stop here, so no text can exhaust the stack; a part past it stays as it is.
constexpr int kMaxDepth = 24;

bool is_space(char32_t c) { return base::is_py_space(c); }
bool is_letter(char32_t c) { return base::is_alphabetic(c); }
bool is_letter_or_digit(char32_t c) { return base::is_alphanumeric(c); }
bool is_lower(char32_t c) { return base::is_lowercase(c); }
bool is_upper(char32_t c) { return base::is_uppercase(c); }

std::u32string trim(std::u32string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && is_space(text[start])) ++start;
  while (end > start && is_space(text[end - 1])) --end;
  return std::u32string(text.substr(start, end - start));
}

std::string encode(std::u32string_view chars) { return base::encode_utf8(chars); }

// The comparison is strict, so on a tie the earlier candidate stays and the order of the attempts
// matters. A candidate with score 0 never replaces the source text.
void keep_better(Translation& best, Translation candidate) {
  if (candidate.score > best.score) best = std::move(candidate);
}

// Cuts a Spanish text into literal pieces and placeholder numbers ("{" digits "}").
void cut_placeholders(std::u32string_view text, TranslationTemplate& entry) {
  // "Hola {0}, {1}" gives the pieces "Hola ", ", " and "" with the placeholders 0 and 1. Pieces
  // may be empty, but there is one more of them than placeholders, which the matcher relies on.
  std::u32string piece;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == U'{') {
      std::size_t j = i + 1;
      while (j < text.size() && text[j] >= U'0' && text[j] <= U'9') ++j;
      // At least one digit and a closing brace are required, so "{}" and "{a}" remain literal
      // text.
      if (j > i + 1 && j < text.size() && text[j] == U'}') {
        std::string digits;
        for (std::size_t k = i + 1; k < j; ++k) digits.push_back(static_cast<char>(text[k]));
        std::uint64_t number = 0;
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (parsed.ec != std::errc()) number = 0;
        entry.pieces.push_back(std::move(piece));
        // A moved-from string has an unspecified content, so it is emptied before it collects the
        // next piece.
        piece.clear();
        entry.placeholders.push_back(number);
        i = j + 1;
        continue;
      }
    }
    piece.push_back(text[i]);
    ++i;
  }
  entry.pieces.push_back(std::move(piece));
  for (const auto& literal : entry.pieces) {
    entry.literal_count += literal.size();
    entry.literal_letters +=
        static_cast<std::size_t>(std::count_if(literal.begin(), literal.end(), is_letter));
  }
}

std::unordered_set<std::string> read_key_set(const base::Json& document, const char* name) {
  std::unordered_set<std::string> keys;
  const auto list = document.find(name);
  // A missing or non-array list counts as an empty set, so no key gets special treatment.
  if (list == document.end() || !list->is_array()) return keys;
  for (const base::Json& key : *list) {
    if (key.is_string()) keys.insert(key.get<std::string>());
  }
  return keys;
}

// Finds `piece` in `chars` at or after `from`; npos when it is absent.
std::size_t find_piece(const std::u32string& chars, const std::u32string& piece, std::size_t from) {
  if (from > chars.size()) return std::u32string::npos;
  return chars.find(piece, from);
}

bool stands_at(const std::u32string& chars, const std::u32string& piece, std::size_t at) {
  // The bound is tested before the subtraction, which would otherwise wrap round for an `at` past
  // the end.
  return at <= chars.size() && chars.size() - at >= piece.size() &&
         chars.compare(at, piece.size(), piece) == 0;
}

// Matches pieces[index..] with the search for pieces[index] starting at `from`, shortest spans
// first, backtracking; `dead` remembers (index, from) pairs that cannot match, so the search stays
// polynomial whatever the text.
class PieceMatcher {
 public:
  // Holds references only, so the text and the pieces must outlive the matcher.
  PieceMatcher(const std::u32string& chars, const std::vector<std::u32string>& pieces, bool whole)
      : chars_(chars), pieces_(pieces), whole_(whole) {}

  // On success returns the end of the match, exclusive, and leaves in `spans` one [start, end)
  // pair per placeholder in Spanish order. `pieces_` must not be empty. The dead marks survive
  // from one call to the next, which is sound because `rest` depends on nothing but its index and
  // position.
  std::optional<std::size_t> match(std::size_t start, Spans& spans) {
    if (!stands_at(chars_, pieces_[0], start)) return std::nullopt;
    spans.clear();
    return rest(1, start + pieces_[0].size(), spans);
  }

 private:
  std::optional<std::size_t> rest(std::size_t index, std::size_t from, Spans& spans) {
    if (index == pieces_.size()) {
      if (whole_ && from != chars_.size()) return std::nullopt;
      return from;
    }
    const std::u32string& piece = pieces_[index];
    const bool last = index + 1 == pieces_.size();
    // In whole mode the last piece can only stand at the very end of the text, so its place is
    // computed instead of searched for.
    if (last && whole_) {
      // Also refuses a last piece that would overlap what the earlier pieces have already taken.
      if (chars_.size() < piece.size() || chars_.size() - piece.size() < from) return std::nullopt;
      const std::size_t at = chars_.size() - piece.size();
      if (!stands_at(chars_, piece, at)) return std::nullopt;
      spans.emplace_back(from, at);
      return chars_.size();
    }
    if (is_dead(index, from)) return std::nullopt;
    for (std::size_t at = find_piece(chars_, piece, from); at != std::u32string::npos;
         at = find_piece(chars_, piece, at + 1)) {
      spans.emplace_back(from, at);
      if (auto end = rest(index + 1, at + piece.size(), spans)) return end;
      // Takes back the span of the failed attempt, so `spans` holds just the current path when the
      // next place is tried.
      spans.pop_back();
      if (last) break;  // prefix mode: the first place of the last piece is the only one tried
    }
    mark_dead(index, from);
    return std::nullopt;
  }

  bool is_dead(std::size_t index, std::size_t from) const {
    return !dead_.empty() && dead_[index * (chars_.size() + 1) + from];
  }
  void mark_dead(std::size_t index, std::size_t from) {
    // Allocated at the first failure, so a match that succeeds directly costs no memory. Positions
    // run from 0 to the text's length inclusive, hence the extra column.
    if (dead_.empty()) dead_.assign(pieces_.size() * (chars_.size() + 1), false);
    dead_[index * (chars_.size() + 1) + from] = true;
  }

  const std::u32string& chars_;
  const std::vector<std::u32string>& pieces_;
  bool whole_;
  std::vector<bool> dead_;
};

bool looks_capitalised(std::u32string_view text) {
  if (text.empty()) return false;
  if (is_lower(text[0])) return false;
  if (text.size() == 1) return is_upper(text[0]);
  if (is_lower(text[1])) return false;
  if (is_upper(text[1])) return true;
  return is_upper(text[0]);
}

// Replaces every occurrence of `from` in `text` (left to right, not rescanning what was put in).
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // `from` must not be empty, or `position` would stop advancing and the loop would not end. The
  // markers passed by `fill` have at least three characters.
  std::string out;
  std::size_t position = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, position)) {
    out.append(text, position, at - position);
    out.append(to);
    position = at + from.size();
  }
  // Any match moves `position` past 0, so 0 means nothing was found and the text stays untouched.
  if (position == 0) return;
  out.append(text, position, std::string::npos);
  text = std::move(out);
}

// The separator that begins at k, as its end position; k itself when there is none.
std::size_t separator_end(const std::u32string& chars, std::size_t k) {
  const std::size_t n = chars.size();
  const auto space_run_end = [&](std::size_t from) {
    while (from < n && is_space(chars[from])) ++from;
    return from;
  };
  const char32_t c = chars[k];
  // The blank after the mark is required, so "3.5" is not cut; the comma and colon below follow
  // the same rule, which keeps "10:30" whole.
  if ((c == U'.' || c == U';') && k + 1 < n && is_space(chars[k + 1])) return space_run_end(k + 1);
  if (is_space(c)) {
    const std::size_t run = space_run_end(k);
    // In "a · b" the separator starts at 1, the dot is at 2 and the blank at 3, so the end is 4.
    // This comes before the line feed case because a line feed is also whitespace and may lead up
    // to a dot.
    if (run + 1 < n && chars[run] == U'\u00B7' && is_space(chars[run + 1])) return space_run_end(run + 1);
  }
  if (c == U'\n') {
    std::size_t end = k;
    while (end < n && chars[end] == U'\n') ++end;
    return end;
  }
  if ((c == U',' || c == U':') && k + 1 < n && is_space(chars[k + 1])) return space_run_end(k + 1);
  return k;
}

// Where a separator may begin after position k, when none begins at k. Inside a run of whitespace
// that is not followed by a middle dot, only a line feed can begin one, so the run is not scanned
// again from each of its positions (which would take quadratic time on a long run of blanks).
std::size_t next_separator_candidate(const std::u32string& chars, std::size_t k) {
  if (!is_space(chars[k])) return k + 1;
  std::size_t next = k + 1;
  while (next < chars.size() && is_space(chars[next]) && chars[next] != U'\n') ++next;
  return next;
}

// The pairs of neighbouring characters of a text, hashed into a small bit set: a text that lacks
// a pair of an anchor's text cannot contain it, which spares most of the substring searches over
// the table's anchors. (A false "may" only costs the search it would have made anyway.)
class PairFilter {
 public:
  explicit PairFilter(const std::u32string& chars) {
    for (std::size_t i = 1; i < chars.size(); ++i) bits_.set(slot(chars[i - 1], chars[i]));
  }

  bool may_contain(const std::u32string& text) const {
    // A text of fewer than two characters has no pair to test, so the filter cannot rule it out.
    if (text.size() < 2) return true;
    // Tests the first, last and middle pairs only, which keeps the check at a fixed cost whatever
    // the anchor's length.
    return bits_.test(slot(text[0], text[1])) && bits_.test(slot(text[text.size() - 2], text.back())) &&
           bits_.test(slot(text[text.size() / 2 - 1], text[text.size() / 2]));
  }

 private:
  static constexpr std::size_t kBits = 8192;
  static std::size_t slot(char32_t a, char32_t b) {
    return (static_cast<std::size_t>(a) * 0x9E3779B1U ^ static_cast<std::size_t>(b) * 0x85EBCA77U) % kBits;
  }
  std::bitset<kBits> bits_;
};

}  // namespace

// A document that is not an object gives an empty table, with which texts come back unchanged.
TranslationTable build_translation_table(const base::Json& document) {
  TranslationTable table;
  if (!document.is_object()) return table;
  std::size_t min_anchor = kDefaultMinAnchor;
  if (const auto value = document.find("min_anchor");
      value != document.end() && value->is_number_integer() && *value >= 0) {
    min_anchor = value->get<std::size_t>();
  }
  table.skip_keys = read_key_set(document, "skip_keys");
  table.code_keys = read_key_set(document, "code_keys");

  std::unordered_map<std::string, std::string> english_of;
  std::vector<std::string> order;
  if (const auto entries = document.find("entries"); entries != document.end() && entries->is_array()) {
    for (const base::Json& row : *entries) {
      if (!row.is_array() || row.size() < 2 || !row[0].is_string() || !row[1].is_string()) continue;
      const auto& spanish = row[0].get_ref<const std::string&>();
      // When a Spanish text is repeated, the last English wins but the text keeps the place of its
      // first row, so it yields a single template.
      const auto [it, added] = english_of.insert_or_assign(spanish, row[1].get<std::string>());
      if (added) order.push_back(spanish);
    }
  }

  for (const std::string& spanish : order) {
    TranslationTemplate entry;
    cut_placeholders(base::decode_utf8(spanish), entry);
    entry.english = english_of[spanish];
    // Taken before the `push_back` at the end of the loop, so it is the index this entry will
    // have. Indexes stay valid when the vector grows, which pointers would not.
    const std::size_t position = table.templates.size();
    const bool has_placeholder = !entry.placeholders.empty();
    std::u32string joined;
    for (const auto& piece : entry.pieces) joined += piece;
    // An entry used inside longer texts must have literal text at both ends to mark where it
    // starts and stops. "Quedan {0} GB" qualifies with the 10 characters of "Quedan  GB", while
    // "{0} GB" has an empty first piece and can match whole texts only.
    const bool anchor = !trim(entry.pieces.front()).empty() && !trim(entry.pieces.back()).empty() &&
                        trim(joined).size() >= min_anchor;
    if (!has_placeholder) table.exact.emplace(spanish, entry.english);
    if (has_placeholder) {
      const std::u32string& first = entry.pieces.front();
      // A first piece of under four characters cannot fill a key, so such templates share the
      // empty key, which is looked up for any text that gets as far as the templates.
      std::u32string key =
          first.size() >= kPrefixKeyLength ? first.substr(0, kPrefixKeyLength) : std::u32string();
      table.prefix_index[key].push_back(position);
    }
    if (anchor) {
      // The longest piece serves as a quick test: a text without it cannot contain the template.
      const auto longest = std::max_element(entry.pieces.begin(), entry.pieces.end(),
                                            [](const auto& a, const auto& b) { return a.size() < b.size(); });
      table.anchors.push_back({*longest, position, entry.literal_count});
    }
    table.templates.push_back(std::move(entry));
  }

  // More literal text comes first, so specific templates are tried before loose ones. The sorts
  // are stable, leaving ties in document order.
  const auto by_count = [&](std::size_t a, std::size_t b) {
    return table.templates[a].literal_count > table.templates[b].literal_count;
  };
  for (auto& [key, positions] : table.prefix_index)
    std::stable_sort(positions.begin(), positions.end(), by_count);
  std::stable_sort(table.anchors.begin(), table.anchors.end(),
                   [](const TranslationAnchor& a, const TranslationAnchor& b) {
                     return a.literal_count > b.literal_count;
                   });
  return table;
}

Translator::Translator(TranslationTable table) : table_(std::move(table)) {}

// Counts decoded characters and not bytes, so "Sí" gives 2 and the result can be compared with
// `Translation::letters`.
std::size_t letter_count(std::string_view text) {
  const std::u32string chars = base::decode_utf8(text);
  return static_cast<std::size_t>(std::count_if(chars.begin(), chars.end(), is_letter));
}

std::size_t Translator::cache_size() const {
  const std::lock_guard lock(cache_mutex_);
  return cache_.size();
}

Translation Translator::translate(std::string_view text) const { return translate_at(text, 0); }

Translation Translator::translate_at(std::string_view text, int depth) const {
  {
    // The lock must end with this block: the work below calls this method again, and `std::mutex`
    // cannot be locked twice by one thread. Two threads may therefore work out the same text at
    // once, and both then store it. A hit is returned as a copy, because another thread may empty
    // the cache afterwards.
    const std::lock_guard lock(cache_mutex_);
    if (const auto hit = cache_.find(std::string(text)); hit != cache_.end()) return hit->second;
  }
  // Returned without being stored, so the same text met at a smaller depth is still worked out.
  if (depth > kMaxDepth) return {std::string(text), 0};
  Translation result = translate_uncached(text, depth);
  store(text, result);
  return result;
}

void Translator::store(std::string_view text, const Translation& result) const {
  const std::lock_guard lock(cache_mutex_);
  if (cache_.size() >= kCacheLimit) cache_.clear();
  cache_.insert_or_assign(std::string(text), result);
}

// Puts the matched values into the English text. The score and letters returned cover the values
// alone; callers add the template's literal counts.
Translation Translator::fill(const TranslationTemplate& entry, const std::u32string& chars,
                             const Spans& spans, int depth) const {
  Translation filled{entry.english, 0, 0};
  for (std::size_t i = 0; i < spans.size() && i < entry.placeholders.size(); ++i) {
    const auto [start, end] = spans[i];
    std::string value = encode(std::u32string_view(chars).substr(start, end - start));
    if (end - start >= kShortestTranslatedSpan) {
      Translation part = translate_at(value, depth + 1);
      filled.score += part.score;
      filled.letters += part.letters;
      value = std::move(part.text);
    }
    // The marker is rebuilt from the stored number, so the English text may order or repeat its
    // placeholders differently from the Spanish one.
    std::string marker(1, '{');
    marker.append(std::to_string(entry.placeholders[i])).push_back('}');
    replace_all(filled.text, marker, value);
  }
  return filled;
}

Translation Translator::translate_uncached(std::string_view text, int depth) const {
  const std::u32string chars = base::decode_utf8(text);
  const std::size_t n = chars.size();
  // Single characters and texts without letters, such as "12:30", have nothing to translate.
  if (n < 2 || std::none_of(chars.begin(), chars.end(), is_letter)) return {std::string(text), 0};

  // An exact entry accounts for all n characters, so no other candidate could beat it.
  if (const auto exact = table_.exact.find(std::string(text)); exact != table_.exact.end()) {
    return {exact->second, n, static_cast<std::size_t>(std::count_if(chars.begin(), chars.end(), is_letter))};
  }
  Translation best{std::string(text), 0, 0};

  // Whole-text templates: those under the text's first four characters, then those under the empty key.
  const std::u32string key = chars.substr(0, std::min(n, kPrefixKeyLength));
  Spans spans;
  // The null pointer stands for the empty key.
  for (const std::u32string* bucket : {&key, static_cast<const std::u32string*>(nullptr)}) {
    const auto listed = table_.prefix_index.find(bucket ? *bucket : std::u32string());
    if (listed == table_.prefix_index.end()) continue;
    for (const std::size_t position : listed->second) {
      const TranslationTemplate& entry = table_.templates[position];
      // A template that is just "{0}" would match any text and hand that same text back as its
      // value.
      if (entry.literal_count == 0 && entry.placeholders.size() < 2) continue;  // a lone placeholder
      PieceMatcher matcher(chars, entry.pieces, true);
      if (!matcher.match(0, spans)) continue;
      Translation filled = fill(entry, chars, spans, depth);
      // For "Quedan 12 GB" and "Quedan {0} GB", the literals give 10 of 12 characters, as "12" is
      // too short to be translated and adds nothing. The letters come to 8, which is all the text
      // has.
      filled.score += entry.literal_count;
      filled.letters += entry.literal_letters;
      keep_better(best, std::move(filled));
      if (best.score == n) return best;
    }
  }

  // Surrounding whitespace.
  std::size_t lead = 0;
  while (lead < n && is_space(chars[lead])) ++lead;
  std::size_t tail = n;
  while (tail > lead && is_space(chars[tail - 1])) --tail;
  // Requires some blank to be cut off, so the text passed down is strictly shorter.
  if (tail > lead && (lead > 0 || tail < n)) {
    const std::u32string_view all(chars);
    Translation core = translate_at(encode(all.substr(lead, tail - lead)), depth + 1);
    // The blanks count as accounted for: "  Hola " with "Hola" known scores 4 + 7 - 4 = 7, its
    // full length, while the letters stay at 4.
    keep_better(best, {encode(all.substr(0, lead)) + core.text + encode(all.substr(tail)),
                       core.score + n - (tail - lead), core.letters});
  }

  // A final full stop set aside (each in turn, up to kMaxFinalStops; only one is put back).
  if (n >= 4 && chars[n - 1] == U'.') {
    std::size_t stops = 0;
    while (stops < n && chars[n - 1 - stops] == U'.') ++stops;
    if (stops <= kMaxFinalStops) {
      // A full stop is one byte in UTF-8, so cutting one byte cannot split a character.
      Translation shorter = translate_at(text.substr(0, text.size() - 1), depth + 1);
      if (shorter.score > 0) {
        // If "Hecho" gives "Done", then "Hecho." gives "Done." with score 6; English that already
        // ends in a stop gets no second one.
        if (!shorter.text.ends_with('.')) shorter.text.push_back('.');
        keep_better(best, {std::move(shorter.text), shorter.score + 1, shorter.letters});
      }
    }
  }

  // A lower-case start, looked up capitalised. A first letter that is its own upper-case form would
  // give the very same text again, so it is not tried.
  if (is_lower(chars[0]) && is_lower(chars[1])) {
    // The upper-case form can be several characters long, which is why it is a string.
    const std::u32string upper = base::to_upper(chars[0]);
    if (!(upper.size() == 1 && upper[0] == chars[0]) && !(upper.empty() || is_lower(upper[0]))) {
      const Translation capitalised = translate_at(encode(upper + chars.substr(1)), depth + 1);
      if (capitalised.score > 0 && !capitalised.text.empty()) {
        std::u32string english = base::decode_utf8(capitalised.text);
        // With "Abrir archivo" known as "Open file", "abrir archivo" becomes "open file".
        if (!looks_capitalised(english)) english = base::to_lower(english[0]) + english.substr(1);
        keep_better(best, {encode(english), capitalised.score, capitalised.letters});
      }
    }
  }

  // The piecewise searches are the costly part and are left out when at most one character is
  // unaccounted for. Anchored pieces go first, so segments must score strictly higher to replace
  // them.
  if (best.score + 1 < n) {
    anchored_pieces(chars, best, depth);
    segments(chars, best, depth);
  }
  return best;
}

// Looks for table entries inside the text, translates what stands to the left and right
// separately, and offers the joined result as a candidate. Anchors come with the most literal text
// first, so the limited number of replacements goes to the most specific ones.
void Translator::anchored_pieces(const std::u32string& chars, Translation& best, int depth) const {
  const std::size_t n = chars.size();
  const PairFilter pairs(chars);
  std::size_t replacements = 0;
  Spans spans;
  for (const TranslationAnchor& anchor : table_.anchors) {
    if (replacements == kMaxAnchoredReplacements || best.score + 1 >= n) break;
    // An entry with as many literal characters as the text cannot be a proper part of it. The pair
    // filter then spares most of the full searches on the next line.
    if (anchor.literal_count >= n || !pairs.may_contain(anchor.text)) continue;
    if (chars.find(anchor.text) == std::u32string::npos) continue;
    const TranslationTemplate& entry = table_.templates[anchor.position];
    // One matcher serves all the starting places of this anchor, so failures found from one start
    // are not searched again from the next.
    PieceMatcher matcher(chars, entry.pieces, false);
    std::size_t s = find_piece(chars, entry.pieces.front(), 0);
    while (s != std::u32string::npos) {
      const std::optional<std::size_t> end = matcher.match(s, spans);
      if (!end) {
        s = find_piece(chars, entry.pieces.front(), s + 1);
        continue;
      }
      const std::size_t e = *end;
      // Refuses matches that cut a word: "archivo" must not be replaced inside "archivos".
      const bool starts_inside_word =
          s > 0 && is_letter_or_digit(chars[s - 1]) && is_letter_or_digit(chars[s]);
      // Whole-text matches belong to the exact lookup and the templates tried before this step.
      const bool is_whole_text = s == 0 && e == n;
      const bool ends_inside_word =
          e < n && e > 0 && is_letter_or_digit(chars[e - 1]) && is_letter_or_digit(chars[e]);
      if (starts_inside_word || is_whole_text || ends_inside_word) {
        // Resumes after the refused stretch, at least one character further on, so the loop always
        // moves forward.
        s = find_piece(chars, entry.pieces.front(), std::max(e, s + 1));
        continue;
      }
      const std::u32string_view all(chars);
      // Both sides are shorter than the text and go through the full translation, so further
      // entries in them are found there, including another occurrence of this one.
      const Translation left = s > 0 ? translate_at(encode(all.substr(0, s)), depth + 1) : Translation{};
      const Translation right = e < n ? translate_at(encode(all.substr(e)), depth + 1) : Translation{};
      const Translation middle = fill(entry, chars, spans, depth);
      keep_better(best, {left.text + middle.text + right.text,
                         left.score + entry.literal_count + middle.score + right.score,
                         left.letters + entry.literal_letters + middle.letters + right.letters});
      // Counts the attempt even when the candidate did not win, since the limit is on work done.
      // The `break` that follows leaves one accepted place per anchor.
      ++replacements;
      break;
    }
  }
}

// Cuts the text at its separators, translates the segments on their own and joins them with the
// separators unchanged.
void Translator::segments(const std::u32string& chars, Translation& best, int depth) const {
  const std::u32string_view all(chars);
  std::string joined;
  std::size_t score = 0;
  std::size_t letters = 0;
  bool found = false;
  std::size_t h = 0;
  const auto add_segment = [&](std::size_t from, std::size_t to) {
    // Happens when the text starts or ends with a separator, or when two separators touch.
    if (to == from) return;
    const Translation part = translate_at(encode(all.substr(from, to - from)), depth + 1);
    joined += part.text;
    score += part.score;
    letters += part.letters;
  };
  // Has no step of its own: `k` moves either to the next candidate or to the end of the separator
  // found.
  for (std::size_t k = 0; k < chars.size();) {
    const std::size_t e = separator_end(chars, k);
    if (e == k) {
      k = next_separator_candidate(chars, k);
      continue;
    }
    found = true;
    // `h` is where the pending segment starts. Separators earn no score, so "Hola. Adiós" with
    // both words known gets 4 + 5 = 9 out of 11.
    add_segment(h, k);
    joined += encode(all.substr(k, e - k));
    h = k = e;
  }
  // Without a separator the only segment would be the whole text, which would then be passed down
  // to itself until the depth limit.
  if (!found) return;
  add_segment(h, chars.size());
  keep_better(best, {std::move(joined), score, letters});
}

// `key` is the name of the member that holds the value; it decides whether a string is left alone,
// and without it strings are translated.
base::Json Translator::translate_json(const base::Json& value, std::optional<std::string_view> key) const {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (key) {
      const std::string name(*key);
      // Covers a key given directly by the caller; members of objects are already filtered by name
      // below.
      if (table_.skip_keys.contains(name)) return value;
      if (table_.code_keys.contains(name)) {
        // Under a code key "en_curso" is kept, while "En curso" is translated because of its
        // capital and its blank.
        const bool code = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
          return (c >= 'a' && c <= 'z') || c == '_';
        });
        if (code) return value;
      }
    }
    return translate(text).text;
  }
  if (value.is_array()) {
    if (value.empty()) return value;
    const auto plain = [](const base::Json& v) { return v.is_number() || v.is_boolean(); };
    // Looks at the two ends alone, so long numeric lists are copied without visiting their
    // elements; a string between two numbers stays untranslated.
    if (plain(value.front()) && plain(value.back())) return value;
    base::Json out = base::Json::array();
    // Elements inherit the list's key, so codes in a list under a code key are kept too.
    for (const base::Json& element : value) out.push_back(translate_json(element, key));
    return out;
  }
  if (value.is_object()) {
    base::Json out = base::Json::object();
    for (const auto& [name, member] : value.items()) {
      // A skipped member is copied with everything nested in it. Otherwise its own name replaces
      // the outer key, so a code key does not reach into the members of an object below it.
      out[name] = table_.skip_keys.contains(name) ? member : translate_json(member, name);
    }
    return out;
  }
  // Numbers, booleans and null have no text to translate.
  return value;
}

}  // namespace vq::common
