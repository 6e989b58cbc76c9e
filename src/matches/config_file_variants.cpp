/*
 * Looks on disk for the .txt0 and .txt1 siblings of a settings path and lists them after the path
 * itself, which goes in unchecked.
 */
#include "matches/config_file_variants.h"

#include <filesystem>
#include <system_error>

namespace vq::matches {
namespace {

// Goes through char8_t so that the text is taken as UTF-8; plain char would be read in the
// platform's narrow encoding, which on Windows may differ.
std::filesystem::path path_of(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string text_of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

std::vector<std::string> config_file_variants(const std::string& path) {
  std::vector<std::string> variants{path};
  const std::filesystem::path original = path_of(path);
  for (const char* extension : {".txt0", ".txt1"}) {
    std::filesystem::path sibling = original;
    sibling.replace_extension(extension);
    const std::string text = text_of(sibling);
    std::error_code error;
    // For "s.txt0" the first sibling equals the path and is skipped. A file query that fails
    // counts as absent instead of throwing.
    if (text != path && std::filesystem::is_regular_file(sibling, error)) variants.push_back(text);
  }
  return variants;
}

}  // namespace vq::matches
