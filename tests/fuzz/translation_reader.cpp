// The English rows: the shipped table applied to any text, and a table read from any document.
#include "base/json.h"
#include "common/translation.h"
#include "fuzz_target.h"

using namespace vq;

VQ_FUZZ_TARGET(translation) {
  (void)common::shipped_translator().translate_text(bytes);
  if (const std::optional<base::Json> document = base::parse_json(bytes)) {
    const common::Translator translator(common::build_translation_table(*document));
    (void)translator.translate_json(*document);
  }
}
