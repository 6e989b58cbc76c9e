// The program's own table: i18n_en.json, merged at build time from the folders' fragments
// (cmake/merge_i18n.py) and compiled into the program. It is never read from disk.
#include <stdexcept>
#include <string>
#include <variant>

#include "common/translation.h"
#include "embedded/i18n_en.h"

namespace vq::common {

namespace {

using Shipped = std::variant<Translator, std::string>;

Shipped load_shipped() {
  base::Json document;
  base::JsonParseError error;
  if (!base::read_json(embedded::i18n_en(), document, &error)) {
    return "i18n_en.json: " + error.kind + " at line " + std::to_string(error.line) + ", column " +
           std::to_string(error.column);
  }
  return Shipped(std::in_place_type<Translator>, build_translation_table(document));
}

}  // namespace

const Translator& shipped_translator() {
  static const Shipped shipped = load_shipped();
  if (const auto* failure = std::get_if<std::string>(&shipped)) throw std::runtime_error(*failure);
  return std::get<Translator>(shipped);
}

std::string translate_text(std::string_view text) { return shipped_translator().translate_text(text); }

base::Json translate_json(const base::Json& value) { return shipped_translator().translate_json(value); }

}  // namespace vq::common
