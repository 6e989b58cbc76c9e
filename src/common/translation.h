// English translation of replies. Every text is written once, in Spanish; English is
// made as a text leaves the program, from one Spanish-to-English table (`i18n_en.json`, merged at
// build time from the fragments beside the code whose texts they translate, and embedded).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/json.h"

namespace vq::common {

// One translated text and the number of characters of the Spanish text that the table accounts for.
// `letters` counts the letters among them: a text is wholly translated when the table accounts for
// every letter it has (blanks, separators, numbers and short values are passed through as they are).
struct Translation {
  std::string text;
  std::size_t score = 0;
  std::size_t letters = 0;
};

// The working form of a table document {entries, skip_keys, code_keys, min_anchor}.
struct TranslationTemplate {
  std::vector<std::u32string> pieces;  // literal text around the placeholders; one more than placeholders
  std::vector<std::uint64_t> placeholders;  // placeholder numbers, in the order of the Spanish text
  std::string english;
  std::size_t literal_count = 0;
  std::size_t literal_letters = 0;
};

struct TranslationAnchor {
  std::u32string text;  // the template's longest literal piece
  std::size_t position = 0;
  std::size_t literal_count = 0;
};

struct TranslationTable {
  std::vector<TranslationTemplate> templates;
  std::unordered_map<std::string, std::string> exact;
  std::unordered_map<std::u32string, std::vector<std::size_t>> prefix_index;
  std::vector<TranslationAnchor> anchors;
  std::unordered_set<std::string> skip_keys;
  std::unordered_set<std::string> code_keys;
};

// Builds the working form; malformed rows and key-set elements are passed over.
TranslationTable build_translation_table(const base::Json& document);

// A table with its run-long cache. Safe to use from any thread.
class Translator {
 public:
  explicit Translator(TranslationTable table);

  // The best translation of one text; an unknown text comes back unchanged with score 0. A text
  // ending in more than eight full stops has none set aside, and parts nested more than 24 deep
  // stay as they are, so no text (one sent in a request included) can exhaust the stack.
  Translation translate(std::string_view text) const;
  std::string translate_text(std::string_view text) const { return translate(text).text; }

  // A copy of the value with its strings translated: object keys never, values under a skip key
  // never, codes (a-z and "_" only) under a code key kept; lists whose first and last elements are
  // numbers or booleans are copied as they are.
  base::Json translate_json(const base::Json& value,
                            std::optional<std::string_view> key = std::nullopt) const;

  // Results are kept for the run, at most this many; a full cache is emptied before the next store.
  static constexpr std::size_t kCacheLimit = 32768;
  std::size_t cache_size() const;

 private:
  Translation translate_at(std::string_view text, int depth) const;
  Translation translate_uncached(std::string_view text, int depth) const;
  Translation fill(const TranslationTemplate& entry, const std::u32string& chars,
                   const std::vector<std::pair<std::size_t, std::size_t>>& spans, int depth) const;
  void anchored_pieces(const std::u32string& chars, Translation& best, int depth) const;
  void segments(const std::u32string& chars, Translation& best, int depth) const;
  void store(std::string_view text, const Translation& result) const;

  TranslationTable table_;
  mutable std::mutex cache_mutex_;
  mutable std::unordered_map<std::string, Translation> cache_;
};

// The number of letters of a text, as the table counts them.
std::size_t letter_count(std::string_view text);

// The program's own table, built from the embedded i18n_en.json on first use. A document that does
// not parse (a defect of the build) makes every call throw, with a message that begins "i18n_en.json".
const Translator& shipped_translator();
std::string translate_text(std::string_view text);
base::Json translate_json(const base::Json& value);

}  // namespace vq::common
