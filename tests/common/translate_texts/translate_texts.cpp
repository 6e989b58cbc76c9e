// Translates texts with the program's own table, for the inventory of its texts
// (tests/common/text_inventory.py): each line read is a JSON string, each line written is
// [English, letters of the text, letters the table accounts for].
#include <iostream>
#include <string>

#include "base/json.h"
#include "common/translation.h"

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::optional<vq::base::Json> text = vq::base::parse_json(line);
    if (!text || !text->is_string()) {
      std::cerr << "translate_texts: not a JSON string: " << line << '\n';
      return 1;
    }
    const auto& spanish = text->get_ref<const std::string&>();
    const vq::common::Translation english = vq::common::shipped_translator().translate(spanish);
    vq::base::Json row =
        vq::base::Json::array({english.text, vq::common::letter_count(spanish), english.letters});
    std::cout << vq::base::json_compact(row) << '\n';
  }
  return 0;
}
